#include "editor/map_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/stroke.h"
#include "model/map_picture.h"

namespace {

// Writes each glyph row of each cell as one span of eight pixels, clipped
// to the canvas.
void renderMap(Raster& canvas, const EditorState& state) {
    const model::RowPixels patterns(pixelOf(state.set.ink), pixelOf(state.set.paper));
    const int columns = std::min(state.map.columns, canvas.width / mapCellSize);
    const int rows = std::min(state.map.rows, canvas.height / mapCellSize);
    model::drawMapCells(state.set.glyphs, patterns, state.map, columns, rows,
                        model::PixelTarget{canvas.pixels.data(), static_cast<std::size_t>(canvas.width)});
}

}  // namespace

void openMapWindow(EditorState& state) {
    const tk::Point corner = tk::windowOuterPosition(mainWindow);
    if (!tk::openWindow(mapWindow, corner.x + 40, corner.y + 40, 640, 400, "Character map",
                        tk::WindowOptions{false, true, true})) {
        state.mapWindowAvailable = false;
        report(Failure::MapNotAvailable);
        return;
    }
    tk::createCanvas(mapCanvas, Box{0, 0, 640, 400}, tk::CanvasOptions{false, false});
    state.mapWindowAvailable = true;
}

void drawMap(const EditorState& state) {
    if (!state.mapWindowAvailable) return;
    if (!tk::startDrawingOnCanvas(mapCanvas)) {
        report(Failure::DrawCharMap);
        return;
    }
    renderMap(*tk::drawingRaster(), state);
    tk::endDrawing();
}

void showResizedMap(const EditorState& state) {
    if (!state.mapWindowAvailable) return;
    const int width = mapCellSize * state.map.columns;
    const int height = mapCellSize * state.map.rows;
    const tk::Point corner = tk::windowOuterPosition(mapWindow);
    tk::resizeWindow(mapWindow, corner.x, corner.y, width, height);
    tk::resizeWidget(mapCanvas, Box{0, 0, width, height});
    drawMap(state);
    tk::showWindow(mapWindow);
}

void hideMapWindow() { tk::hideWindow(mapWindow); }

model::Changed handleMapEvent(EditorState& state, tk::CanvasEvent type) {
    const bool press = type == tk::CanvasEvent::LeftButtonDown;
    const bool move = type == tk::CanvasEvent::PointerMove && (tk::buttonsHeld() & tk::leftButton) != 0;
    if (!press && !move) {
        endStrokeOnRelease(state, mapCanvas, type);
        return model::nothing();
    }
    const std::uint8_t code = state.currentCode;
    return strokeTo(state, mapCanvas, press, [&state, code](int x, int y) {
        return model::paintMapCell(state.map, cellUnder(x, mapCellSize), cellUnder(y, mapCellSize), code);
    });
}
