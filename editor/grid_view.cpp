#include "editor/grid_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/glyph_editor_view.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/row_patterns.h"
#include "editor/status_texts.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int gridSize = 256;
constexpr Colour cursorColour = rgb(0, 255, 127);
constexpr Colour hoverColour = rgb(0, 255, 0);
constexpr Colour dragColour = rgb(255, 0, 0);

// Every glyph pixel becomes a 2 x 2 block. The image is written row by row:
// each glyph row of the sixteen cells of a grid row as spans of 16 pixels,
// then that image row copied once to the row below.
void renderGlyphs(Raster& image, const EditorState& state) {
    const RowPatterns<2> patterns(pixelOf(state.set.ink), pixelOf(state.set.paper));
    for (int cellRow = 0; cellRow < 16; ++cellRow) {
        for (int k = 0; k < 8; ++k) {
            Pixel* upper = image.row(gridCellSize * cellRow + 2 * k);
            for (int column = 0; column < 16; ++column) {
                const int code = 16 * cellRow + column;
                const Pixel* span = patterns.of(model::glyphRow(state.set.glyphs, code, k));
                std::copy(span, span + gridCellSize, upper + static_cast<std::ptrdiff_t>(gridCellSize * column));
            }
            std::copy(upper, upper + 256, image.row(gridCellSize * cellRow + 2 * k + 1));
        }
    }
}

void rebuildGridImage(const EditorState& state) {
    Raster& image = *tk::drawingRaster();
    if (image.width >= gridSize && image.height >= gridSize) {
        renderGlyphs(image, state);
    } else {
        fillBox(image, Box{0, 0, gridSize, gridSize}, pixelOf(state.set.paper));
    }
}

void outlineCellUnder(int x, int y, Colour colour) {
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    tk::setOutlinedMode(true);
    tk::drawBox(Box{gridCellSize * column, gridCellSize * row, gridCellSize, gridCellSize}, colour);
}

}  // namespace

void redrawGrid(const EditorState& state) {
    if (tk::startDrawingOnImage(gridImage)) {
        rebuildGridImage(state);
        tk::endDrawing();
    } else {
        report(Failure::DrawImageChar);
    }
    if (!tk::startDrawingOnCanvas(gridCanvas)) {
        report(Failure::DrawCursor);
        return;
    }
    tk::drawImage(gridImage, 0, 0);
    drawGridCursor(state);
    tk::endDrawing();
}

void drawGridCursor(const EditorState& state) {
    Raster* canvas = tk::drawingRaster();
    if (canvas == nullptr) return;
    const Pixel pixel = pixelOf(cursorColour);
    const int left = gridCellSize * state.cursorColumn;
    const int top = gridCellSize * state.cursorRow;
    for (int dy = 0; dy < gridCellSize; ++dy) {
        for (int dx = (dy + 1) % 2; dx < gridCellSize; dx += 2) fillBox(*canvas, Box{left + dx, top + dy, 1, 1}, pixel);
    }
}

void moveCursor(EditorState& state, int dx, int dy) {
    state.cursorColumn += dx;
    state.cursorRow += dy;
    state.currentCode = static_cast<std::uint8_t>(state.cursorColumn + 16 * state.cursorRow);
    redrawGrid(state);
    redrawEditor(state);
    updateCaption(state);
}

void selectUnderPointer(EditorState& state, int x, int y) {
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    // A release on the border just past the drawing area still clicks, but
    // there is no cell there.
    if (column < 0 || column > 15 || row < 0 || row > 15) return;
    state.cursorColumn = column;
    state.cursorRow = row;
    moveCursor(state, 0, 0);
}

void drawHoverFeedback(const EditorState& state, int x, int y) {
    if (!tk::startDrawingOnCanvas(gridCanvas)) return;
    tk::drawImage(gridImage, 0, 0);
    drawGridCursor(state);
    outlineCellUnder(x, y, hoverColour);
    tk::endDrawing();
}

void drawDragFeedback(const EditorState& state, int x, int y) {
    const Box source{gridCellSize * (state.drag.source % 16), gridCellSize * (state.drag.source / 16), gridCellSize,
                     gridCellSize};
    const bool cut = tk::cutImage(dragImage, gridImage, source);
    if (tk::startDrawingOnCanvas(gridCanvas)) {
        tk::drawImage(gridImage, 0, 0);
        drawGridCursor(state);
        if (cut) tk::drawImage(dragImage, x, y);
        outlineCellUnder(x, y, dragColour);
        tk::endDrawing();
    }
    tk::freeImage(dragImage);
}

void handleGridArrowKey(EditorState& state, int key) {
    if (key == tk::keyLeft && state.cursorColumn != 0) moveCursor(state, -1, 0);
    if (key == tk::keyUp && state.cursorRow != 0) moveCursor(state, 0, -1);
    if (key == tk::keyRight && state.cursorColumn != 15) moveCursor(state, 1, 0);
    if (key == tk::keyDown && state.cursorRow != 15) moveCursor(state, 0, 1);
}
