#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "toolkit/raster.h"

// Past this many glyphs a picture is rebuilt whole, row by row, which
// costs less than cell by cell.
constexpr std::size_t fewGlyphs = 32;

// Writes the pixels of one glyph row, each glyph pixel Scale times: for a
// few glyphs, where building every pattern would cost more than the rows.
template <int Scale>
void writeGlyphRow(Pixel* out, std::uint8_t value, Pixel ink, Pixel paper) {
    for (int l = 0; l < 8; ++l) {
        const Pixel pixel = (value & (0x80 >> l)) ? ink : paper;
        for (int s = 0; s < Scale; ++s) *out++ = pixel;
    }
}

// For every byte value, the pixels of one glyph row in ink and paper, each
// glyph pixel repeated Scale times. Built once per redraw, it turns drawing
// a glyph row into one copy of 8 x Scale pixels.
template <int Scale>
class RowPatterns {
public:
    static constexpr int width = 8 * Scale;

    RowPatterns(Pixel ink, Pixel paper) {
        for (int value = 0; value < 256; ++value) {
            Pixel* row = &pixels_[static_cast<std::size_t>(value) * width];
            for (int l = 0; l < 8; ++l) {
                const Pixel pixel = (value & (0x80 >> l)) ? ink : paper;
                for (int s = 0; s < Scale; ++s) row[l * Scale + s] = pixel;
            }
        }
    }

    const Pixel* of(std::uint8_t value) const { return &pixels_[static_cast<std::size_t>(value) * width]; }

private:
    std::array<Pixel, 256 * width> pixels_;
};
