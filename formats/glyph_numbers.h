#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/outcome.h"

// The numbers of a text, in order, as glyph row bytes: eight per glyph, the
// missing rows of the last glyph 0. Reads every number written in C, assembler or BASIC notation: 0x18, $18,
// 18h, &H18, %00011000 or decimal 24, a C number also with its type suffix
// (0x18u, 24UL). Other words (directives, labels, names) are ignored, and so
// are comments, so that the code in a line's comment does not count: ';' and
// '//' to the end of the line, '/* ... */', and a line whose first non-blank
// character is '#' (C preprocessor lines); and so is what stands in square
// brackets, a C array's sizes (font[256][8]). A number over 255 fails; so
// does a text without numbers.
formats::Outcome<std::vector<std::uint8_t>> parseGlyphNumbers(std::string_view text);
