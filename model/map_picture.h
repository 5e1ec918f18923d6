#pragma once

// The pixels of a screen of glyphs, as the map window shows it: each cell
// the glyph of its code's low byte, one pixel per glyph pixel, ink where a
// row bit is set and paper elsewhere. Pixels are 32-bit words whose layout
// the caller chooses by the ink and paper words it passes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/character_set.h"
#include "model/screen_map.h"

namespace model {

constexpr int cellPixels = 8;

// For every row byte value its eight pixels, so that drawing a glyph row is
// one copy of eight words.
class RowPixels {
public:
    RowPixels(std::uint32_t ink, std::uint32_t paper);
    const std::uint32_t* of(std::uint8_t value) const { return &pixels_[static_cast<std::size_t>(value) * cellPixels]; }

private:
    std::array<std::uint32_t, 256 * cellPixels> pixels_{};
};

// Where the pixels go: the top-left pixel of the first cell, and the words
// from one row of pixels to the next.
struct PixelTarget {
    std::uint32_t* first = nullptr;
    std::size_t pitch = 0;
};

// Draws count cells side by side, whose codes lie codeStride apart from
// codes on.
void drawCellLine(const GlyphBytes& glyphs, const RowPixels& patterns, const std::int32_t* codes,
                  std::size_t codeStride, int count, PixelTarget target);

// Draws the top-left columns x rows cells of the map.
void drawMapCells(const GlyphBytes& glyphs, const RowPixels& patterns, const ScreenMap& map, int columns, int rows,
                  PixelTarget target);

}  // namespace model
