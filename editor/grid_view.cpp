#include "editor/grid_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/row_patterns.h"
#include "editor/screen_look.h"
#include "editor/widget_values.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int gridSize = 256;
constexpr Colour cursorColour = rgb(0, 255, 127);
constexpr Colour hoverColour = rgb(0, 255, 0);
constexpr Colour rangeColour = rgb(255, 200, 0);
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

bool multicolourGrid(const EditorState& state) { return state.map.mode == model::ScreenMode::C64Multicolour; }

// In multicolour each glyph has a look of its own, from the colour it is
// shown in.
void renderLookCell(Raster& image, const EditorState& state, int code) {
    const GlyphLook look = glyphLook(state, code);
    const Box cell = cellBox(code);
    for (int k = 0; k < 8; ++k) {
        std::array<Pixel, 8> pixels{};
        lookRowPixels(look, model::glyphRow(state.set.glyphs, code, k), pixels.data());
        Pixel* upper = image.row(cell.top + 2 * k) + cell.left;
        for (int l = 0; l < 8; ++l) upper[2 * l] = upper[2 * l + 1] = pixels[static_cast<std::size_t>(l)];
        std::copy(upper, upper + gridCellSize, image.row(cell.top + 2 * k + 1) + cell.left);
    }
}

void renderGlyphCell(Raster& image, const EditorState& state, int code) {
    if (multicolourGrid(state)) {
        renderLookCell(image, state, code);
        return;
    }
    const Pixel ink = pixelOf(state.set.ink);
    const Pixel paper = pixelOf(state.set.paper);
    const Box cell = cellBox(code);
    for (int k = 0; k < 8; ++k) {
        Pixel* upper = image.row(cell.top + 2 * k) + cell.left;
        writeGlyphRow<2>(upper, model::glyphRow(state.set.glyphs, code, k), ink, paper);
        std::copy(upper, upper + gridCellSize, image.row(cell.top + 2 * k + 1) + cell.left);
    }
}

void rebuildGridImage(tk::Drawing& drawing, const EditorState& state) {
    Raster& image = drawing.raster();
    if (image.width >= gridSize && image.height >= gridSize && multicolourGrid(state)) {
        for (int code = 0; code < model::glyphCount; ++code) renderLookCell(image, state, code);
    } else if (image.width >= gridSize && image.height >= gridSize) {
        renderGlyphs(image, state);
    } else {
        fillBox(image, Box{0, 0, gridSize, gridSize}, pixelOf(state.set.paper));
    }
}

// Renders the given glyphs into the drawing on gridImage; every glyph when
// the picture is not whole.
void renderGridCells(tk::Drawing& drawing, const EditorState& state, const model::GlyphSet& glyphs) {
    Raster& image = drawing.raster();
    if (glyphs.count() > fewGlyphs || image.width < gridSize || image.height < gridSize) {
        rebuildGridImage(drawing, state);
        return;
    }
    for (int code = 0; code < model::glyphCount; ++code) {
        if (glyphs.test(static_cast<std::size_t>(code))) renderGlyphCell(image, state, code);
    }
}

// Copies the given cells of gridImage to the drawing on the canvas.
void copyGridCells(tk::Drawing& drawing, const model::GlyphSet& glyphs) {
    const Raster* image = tk::imageRaster(gridImage);
    if (image == nullptr) return;
    for (int code = 0; code < model::glyphCount; ++code) {
        if (!glyphs.test(static_cast<std::size_t>(code))) continue;
        const Box cell = cellBox(code);
        drawRasterPart(drawing.raster(cell), *image, cell);
    }
}

bool rangeFramed(const EditorState& state) { return state.view.showRange && state.range.ticked; }

bool inRange(model::GlyphRange range, int code) { return code >= range.first && code <= range.last; }

// The dotted edges of a glyph of the range where it borders a glyph outside
// it, on the dots that the cursor leaves free.
void drawRangeEdges(tk::Drawing& drawing, model::GlyphRange range, int code) {
    const Box cell = cellBox(code);
    Raster& raster = drawing.raster(cell);
    const Pixel pixel = pixelOf(rangeColour);
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) raster.row(y)[x] = pixel;
    };
    const int column = code % 16;
    const int row = code / 16;
    const int right = cell.left + gridCellSize - 1;
    const int bottom = cell.top + gridCellSize - 1;
    for (int i = 0; i < gridCellSize; ++i) {
        if (column == 0 || !inRange(range, code - 1)) dot(cell.left, cell.top + i);
        if (column == 15 || !inRange(range, code + 1)) dot(right, cell.top + i);
        if (row == 0 || !inRange(range, code - 16)) dot(cell.left + i, cell.top);
        if (row == 15 || !inRange(range, code + 16)) dot(cell.left + i, bottom);
    }
}

// The frame around the range's glyphs, on the given cells of the canvas.
void drawRangeFrame(tk::Drawing& drawing, const EditorState& state, const model::GlyphSet& cells) {
    if (!rangeFramed(state)) return;
    const model::GlyphRange range = sliderRange(state);
    for (int code = range.first; code <= range.last; ++code) {
        if (cells.test(static_cast<std::size_t>(code))) drawRangeEdges(drawing, range, code);
    }
}

void outlineCellUnder(tk::Drawing& drawing, tk::Point at, Colour colour) {
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    drawing.setOutlinedMode(true);
    drawing.drawBox(Box{gridCellSize * column, gridCellSize * row, gridCellSize, gridCellSize}, colour);
}

void renderGridImage(EditorState& state, const model::GlyphSet& glyphs) {
    tk::Drawing drawing(gridImage);
    if (!drawing.open()) {
        report(Failure::DrawImageChar);
        state.shown.gridImageCurrent = false;
        return;
    }
    renderGridCells(drawing, state, glyphs);
    state.shown.gridImageCurrent = true;
}

// The grid canvas with the whole of gridImage, the cursor and, over them,
// the outline of the cell under the pointer and the glyph dragged there.
void drawFeedback(EditorState& state, tk::Point at, Colour outline, bool dragged) {
    tk::Drawing drawing(gridCanvas);
    if (!drawing.open()) return;
    state.shown.gridCanvasCurrent = false;
    drawing.drawImage(gridImage, 0, 0);
    drawRangeFrame(drawing, state, model::GlyphSet().set());
    drawGridCursor(drawing, state);
    if (dragged) drawing.drawImage(dragImage, at.x, at.y);
    outlineCellUnder(drawing, at, outline);
}

void drawDragFeedback(EditorState& state, tk::Point at) {
    const bool cut = tk::cutImage(dragImage, gridImage, cellBox(state.drag.source));
    drawFeedback(state, at, dragColour, cut);
    tk::freeImage(dragImage);
}

}  // namespace

void redrawGrid(EditorState& state) {
    state.shown.gridImageCurrent = false;
    state.shown.gridCanvasCurrent = false;
    redrawGridGlyphs(state, model::GlyphSet().set());
}

void redrawGridGlyphs(EditorState& state, const model::GlyphSet& glyphs) {
    const model::GlyphSet redrawn = state.shown.gridImageCurrent ? glyphs : model::GlyphSet().set();
    renderGridImage(state, redrawn);
    tk::Drawing drawing(gridCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCursor);
        state.shown.gridCanvasCurrent = false;
        return;
    }
    if (state.shown.gridCanvasCurrent && redrawn.count() <= fewGlyphs) {
        copyGridCells(drawing, redrawn);
        drawRangeFrame(drawing, state, redrawn);
        if (redrawn.test(state.currentCode)) drawGridCursor(drawing, state);
    } else {
        drawing.drawImage(gridImage, 0, 0);
        drawRangeFrame(drawing, state, model::GlyphSet().set());
        drawGridCursor(drawing, state);
        state.feedback = PointerFeedback{};
    }
    state.shown.gridCanvasCurrent = true;
}

void drawGridCursor(tk::Drawing& drawing, const EditorState& state) {
    const Box cell{gridCellSize * state.cursorColumn, gridCellSize * state.cursorRow, gridCellSize, gridCellSize};
    dotBox(drawing.raster(cell), cell, pixelOf(cursorColour));
}

void drawPointerFeedback(EditorState& state) {
    switch (state.feedback.kind) {
        case FeedbackKind::Hover: drawFeedback(state, state.feedback.at, hoverColour, false); break;
        case FeedbackKind::Drag: drawDragFeedback(state, state.feedback.at); break;
        case FeedbackKind::None: break;
    }
}
