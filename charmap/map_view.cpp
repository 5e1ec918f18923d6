/*
 * Paints the character map pixel by pixel: drawMap opens the canvas, renderMap finds each pixel's
 * cell code, glyph byte and bit in the editor state, and drawMap then ends the drawing.
 */
#include "charmap/map_view.h"

#include <algorithm>

#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/toolkit.h"
#include "views/cell_geometry.h"

namespace {

// Cells lie column by column with a stride of screenMapRows, not the visible mapRows, so a cell's
// index does not depend on the visible size.
std::int32_t cellAt(const EditorState& state, int x, int y) {
    return state.screenMap[static_cast<std::size_t>(x) * screenMapRows + static_cast<std::size_t>(y)];
}

// Writes each glyph row of each cell as one span of eight pixels, clipped
// to the canvas.
void renderMap(Raster& canvas, const EditorState& state) {
    const Pixel ink = pixelOf(state.inkColour);
    const Pixel paper = pixelOf(state.paperColour);
    const int width = std::min(canvas.width, mapCellSize * state.mapColumns);
    const int height = std::min(canvas.height, mapCellSize * state.mapRows);
    for (int py = 0; py < height; ++py) {
        const int y = py / mapCellSize;
        const int r = py % mapCellSize;
        Pixel* row = canvas.row(py);
        for (int px = 0; px < width; ++px) {
            // The mask keeps the glyph index within 0 to 255: 0x141 gives 0x41.
            const int code = cellAt(state, px / mapCellSize, y) & 0xFF;
            const std::uint8_t byte = state.glyphBuffer[glyphOffset(code) + static_cast<std::size_t>(r)];
            // Bit 7 is the leftmost pixel of a cell; at remainder 2 the mask is 0x20.
            row[px] = (byte & (0x80u >> (px % mapCellSize))) ? ink : paper;
        }
    }
}

}  // namespace

void drawMap(const EditorState& state) {
    if (state.mapWindowAvailable == 0) return;
    if (!tk::startDrawingOnCanvas(mapCanvas)) {
        report(Failure::DrawCharMap);
        return;
    }
    renderMap(*tk::drawingRaster(), state);
    tk::endDrawing();
}
