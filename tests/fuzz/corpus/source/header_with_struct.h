/* width, height and count before the array */
const int width = 8;
const int height = 8;
const int count = 300;
const unsigned char rows[] = {0b00011000, B00111100, 0x7E};
const struct font f = {8, 8, 300, rows};
