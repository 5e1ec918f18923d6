#include "editor/map_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/messages.h"
#include "editor/numbers.h"
#include "editor/row_patterns.h"
#include "toolkit/toolkit.h"

namespace {

// Writes each glyph row of each cell as one span of eight pixels, clipped
// to the canvas.
void renderMap(Raster& canvas, const EditorState& state) {
    const RowPatterns<1> patterns(pixelOf(state.inkColour), pixelOf(state.paperColour));
    const int columns = std::min(state.mapColumns, canvas.width / mapCellSize);
    const int rows = std::min(state.mapRows, canvas.height / mapCellSize);
    // Row by row of pixels, so that the writes run straight through memory.
    for (int y = 0; y < rows; ++y) {
        for (int r = 0; r < mapCellSize; ++r) {
            Pixel* out = canvas.row(mapCellSize * y + r);
            for (int x = 0; x < columns; ++x, out += mapCellSize) {
                const int code = mapCell(state, x, y) & 0xFF;
                const Pixel* span = patterns.of(state.glyphBuffer[glyphOffset(code) + static_cast<std::size_t>(r)]);
                std::copy(span, span + mapCellSize, out);
            }
        }
    }
}

std::size_t cellIndex(int x, int y) {
    return static_cast<std::size_t>(x) * screenMapRows + static_cast<std::size_t>(y);
}

}  // namespace

std::int32_t mapCell(const EditorState& state, int x, int y) { return state.screenMap[cellIndex(x, y)]; }

void setMapCell(EditorState& state, int x, int y, std::int32_t code) { state.screenMap[cellIndex(x, y)] = code; }

void initScreenMap(EditorState& state) {
    for (int x = 0; x < screenMapColumns; ++x) {
        for (int y = 0; y < screenMapRows; ++y) setMapCell(state, x, y, x + y);
    }
    state.mapColumns = 40;
    state.mapRows = 24;
}

void openMapWindow(EditorState& state) {
    const tk::Point corner = tk::windowOuterPosition(mainWindow);
    if (!tk::openWindow(mapWindow, corner.x + 40, corner.y + 40, 640, 400, "Character map",
                        tk::WindowOptions{false, true, true})) {
        state.mapWindowAvailable = 0;
        report(Failure::MapNotAvailable);
        return;
    }
    tk::createCanvas(mapCanvas, Box{0, 0, 640, 400}, tk::CanvasOptions{false, false});
    state.mapWindowAvailable = 1;
}

void drawMap(const EditorState& state) {
    if (state.mapWindowAvailable == 0) return;
    if (!tk::startDrawingOnCanvas(mapCanvas)) {
        report(Failure::DrawCharMap);
        return;
    }
    renderMap(*tk::drawingRaster(), state);
    tk::endDrawing();
}

void setMapSize(EditorState& state, int columns, int rows) {
    state.mapColumns = columns;
    state.mapRows = rows;
    if (state.mapWindowAvailable == 0) return;
    const tk::Point corner = tk::windowOuterPosition(mapWindow);
    tk::resizeWindow(mapWindow, corner.x, corner.y, mapCellSize * columns, mapCellSize * rows);
    tk::resizeWidget(mapCanvas, Box{0, 0, mapCellSize * columns, mapCellSize * rows});
    drawMap(state);
    tk::showWindow(mapWindow);
}

void fillMap(EditorState& state) {
    for (int y = 0; y < state.mapRows; ++y) {
        for (int x = 0; x < state.mapColumns; ++x) setMapCell(state, x, y, state.currentCode);
    }
    drawMap(state);
}

void paintMapCell(EditorState& state, tk::CanvasEvent type) {
    const bool press = type == tk::CanvasEvent::LeftButtonDown;
    const bool stroke = type == tk::CanvasEvent::PointerMove && (tk::buttonsHeld() & tk::leftButton) != 0;
    if (!press && !stroke) return;
    const int column = cellUnder(tk::pointerX(), mapCellSize);
    const int row = cellUnder(tk::pointerY(), mapCellSize);
    if (column < 0 || column >= state.mapColumns || row < 0 || row >= state.mapRows) return;
    setMapCell(state, column, row, state.currentCode);
    drawMap(state);
}

void hideMapWindow() { tk::hideWindow(mapWindow); }
