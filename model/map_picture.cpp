#include "model/map_picture.h"

#include <algorithm>
#include <cstring>

namespace model {

RowPixels::RowPixels(std::uint32_t ink, std::uint32_t paper) {
    for (int value = 0; value < 256; ++value) {
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(value) * cellPixels];
        for (int l = 0; l < cellPixels; ++l) row[l] = (value & (0x80 >> l)) ? ink : paper;
    }
}

void drawCellLine(const GlyphBytes& glyphs, const RowPixels& patterns, const std::int32_t* codes,
                  std::size_t codeStride, int count, PixelTarget target) {
    // Row by row of pixels, so that the writes run straight through memory.
    for (int r = 0; r < glyphRows; ++r) {
        std::uint32_t* out = target.first + static_cast<std::size_t>(r) * target.pitch;
        const std::int32_t* code = codes;
        for (int x = 0; x < count; ++x, out += cellPixels, code += codeStride) {
            // A copy of a size known here becomes a few moves in place, where
            // std::copy is a call to memmove for every eight pixels.
            std::memcpy(out, patterns.of(glyphRow(glyphs, *code & 0xFF, r)), cellPixels * sizeof(std::uint32_t));
        }
    }
}

void drawMapCells(const GlyphBytes& glyphs, const RowPixels& patterns, const ScreenMap& map, int columns, int rows,
                  PixelTarget target) {
    // Cell (x, y) is element x * mapMaxRows + y: a row of cells lies
    // mapMaxRows codes apart.
    for (int y = 0; y < rows; ++y) {
        const PixelTarget line{target.first + static_cast<std::size_t>(y) * cellPixels * target.pitch, target.pitch};
        drawCellLine(glyphs, patterns, &map.cells[static_cast<std::size_t>(y)], mapMaxRows, columns, line);
    }
}

}  // namespace model
