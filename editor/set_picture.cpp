/*
 * Fills the raster with paper and then sets just the ink dots, sixteen glyphs to a line.
 */
#include "editor/set_picture.h"

Raster setPicture(const model::CharacterSet& set) {
    Raster picture(setPictureSide, setPictureSide, pixelOf(set.paper));
    const Pixel ink = pixelOf(set.ink);
    for (int code = 0; code < model::glyphCount; ++code) {
        for (int row = 0; row < model::glyphRows; ++row) {
            const std::uint8_t bits = model::glyphRow(set.glyphs, code, row);
            // Row 2 of code 65 starts at raster row 4 * 8 + 2 = 34, column 8.
            Pixel* line = picture.row((code / 16) * 8 + row) + (code % 16) * 8;
            for (int dot = 0; dot < 8; ++dot) {
                if ((bits & (0x80u >> dot)) != 0) line[dot] = ink;
            }
        }
    }
    return picture;
}
