#include "editor/grid_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/row_patterns.h"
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

Box cellBox(int code) {
    return Box{gridCellSize * (code % 16), gridCellSize * (code / 16), gridCellSize, gridCellSize};
}

void renderGlyphCell(Raster& image, const EditorState& state, int code) {
    const Pixel ink = pixelOf(state.set.ink);
    const Pixel paper = pixelOf(state.set.paper);
    const Box cell = cellBox(code);
    for (int k = 0; k < 8; ++k) {
        Pixel* upper = image.row(cell.top + 2 * k) + cell.left;
        writeGlyphRow<2>(upper, model::glyphRow(state.set.glyphs, code, k), ink, paper);
        std::copy(upper, upper + gridCellSize, image.row(cell.top + 2 * k + 1) + cell.left);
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

// Renders the given glyphs into the open drawing on gridImage; every glyph
// when the picture is not whole.
void renderGridCells(const EditorState& state, const model::GlyphSet& glyphs) {
    Raster& image = *tk::drawingRaster();
    if (glyphs.count() > fewGlyphs || image.width < gridSize || image.height < gridSize) {
        rebuildGridImage(state);
        return;
    }
    for (int code = 0; code < model::glyphCount; ++code) {
        if (glyphs.test(static_cast<std::size_t>(code))) renderGlyphCell(image, state, code);
    }
}

// Copies the given cells of gridImage to the open drawing on the canvas.
void copyGridCells(const model::GlyphSet& glyphs) {
    const Raster* image = tk::imageRaster(gridImage);
    if (image == nullptr) return;
    for (int code = 0; code < model::glyphCount; ++code) {
        if (!glyphs.test(static_cast<std::size_t>(code))) continue;
        const Box cell = cellBox(code);
        drawRasterPart(*tk::drawingRaster(cell), *image, cell);
    }
}

void outlineCellUnder(tk::Point at, Colour colour) {
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    tk::setOutlinedMode(true);
    tk::drawBox(Box{gridCellSize * column, gridCellSize * row, gridCellSize, gridCellSize}, colour);
}

}  // namespace

void redrawGrid(EditorState& state) {
    state.shown.gridImageCurrent = false;
    state.shown.gridCanvasCurrent = false;
    redrawGridGlyphs(state, model::GlyphSet().set());
}

void redrawGridGlyphs(EditorState& state, const model::GlyphSet& glyphs) {
    const model::GlyphSet redrawn = state.shown.gridImageCurrent ? glyphs : model::GlyphSet().set();
    if (tk::startDrawingOnImage(gridImage)) {
        renderGridCells(state, redrawn);
        tk::endDrawing();
        state.shown.gridImageCurrent = true;
    } else {
        report(Failure::DrawImageChar);
        state.shown.gridImageCurrent = false;
    }
    if (!tk::startDrawingOnCanvas(gridCanvas)) {
        report(Failure::DrawCursor);
        state.shown.gridCanvasCurrent = false;
        return;
    }
    if (state.shown.gridCanvasCurrent && redrawn.count() <= fewGlyphs) {
        copyGridCells(redrawn);
        if (redrawn.test(state.currentCode)) drawGridCursor(state);
    } else {
        tk::drawImage(gridImage, 0, 0);
        drawGridCursor(state);
        state.feedback = PointerFeedback{};
    }
    tk::endDrawing();
    state.shown.gridCanvasCurrent = true;
}

void drawGridCursor(const EditorState& state) {
    const int left = gridCellSize * state.cursorColumn;
    const int top = gridCellSize * state.cursorRow;
    Raster* canvas = tk::drawingRaster(Box{left, top, gridCellSize, gridCellSize});
    if (canvas == nullptr) return;
    dotBox(*canvas, Box{left, top, gridCellSize, gridCellSize}, pixelOf(cursorColour));
}

namespace {

void drawHoverFeedback(EditorState& state, tk::Point at) {
    if (!tk::startDrawingOnCanvas(gridCanvas)) return;
    state.shown.gridCanvasCurrent = false;
    tk::drawImage(gridImage, 0, 0);
    drawGridCursor(state);
    outlineCellUnder(at, hoverColour);
    tk::endDrawing();
}

void drawDragFeedback(EditorState& state, tk::Point at) {
    const bool cut = tk::cutImage(dragImage, gridImage, cellBox(state.drag.source));
    if (tk::startDrawingOnCanvas(gridCanvas)) {
        state.shown.gridCanvasCurrent = false;
        tk::drawImage(gridImage, 0, 0);
        drawGridCursor(state);
        if (cut) tk::drawImage(dragImage, at.x, at.y);
        outlineCellUnder(at, dragColour);
        tk::endDrawing();
    }
    tk::freeImage(dragImage);
}

}  // namespace

void drawPointerFeedback(EditorState& state) {
    switch (state.feedback.kind) {
        case FeedbackKind::Hover: drawHoverFeedback(state, state.feedback.at); break;
        case FeedbackKind::Drag: drawDragFeedback(state, state.feedback.at); break;
        case FeedbackKind::None: break;
    }
}
