#include "editor/grid_view.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

// Calls visit(code) for each code of the set, a word of 64 at a time: a
// painting move's one glyph is found in a few steps, not 256 tests.
template <typename Visit>
void forEachCode(const model::GlyphSet& codes, Visit visit) {
    const model::GlyphSet word(~0ULL);
    for (int first = 0; first < model::glyphCount; first += 64) {
        std::uint64_t bits = ((codes >> static_cast<std::size_t>(first)) & word).to_ullong();
        for (; bits != 0; bits &= bits - 1) visit(first + std::countr_zero(bits));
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
    forEachCode(glyphs, [&](int code) { renderGlyphCell(image, state, code); });
}

// Copies the given cells of gridImage to the drawing on the canvas.
void copyGridCells(tk::Drawing& drawing, const model::GlyphSet& glyphs) {
    const Raster* image = tk::imageRaster(gridImage);
    if (image == nullptr) return;
    forEachCode(glyphs, [&](int code) {
        const Box cell = cellBox(code);
        drawRasterPart(drawing.raster(cell), *image, cell);
    });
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

Box outlineUnder(tk::Point at) {
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    return Box{gridCellSize * column, gridCellSize * row, gridCellSize, gridCellSize};
}

// The grid's cells that a box on the canvas touches.
model::GlyphSet cellsUnder(Box box) {
    model::GlyphSet cells;
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.left + box.width, gridSize) - 1;
    const int bottom = std::min(box.top + box.height, gridSize) - 1;
    if (right < left || bottom < top) return cells;
    for (int row = top / gridCellSize; row <= bottom / gridCellSize; ++row) {
        for (int column = left / gridCellSize; column <= right / gridCellSize; ++column) {
            const int code = 16 * row + column;
            cells.set(static_cast<std::size_t>(code));
        }
    }
    return cells;
}

// What the canvas shows where nothing lies over the cells: gridImage and
// the cursor.
void restoreCells(tk::Drawing& drawing, const EditorState& state, const model::GlyphSet& cells) {
    copyGridCells(drawing, cells);
    drawRangeFrame(drawing, state, cells);
    if (cells.test(state.currentCode)) drawGridCursor(drawing, state);
}

void forgetFeedback(EditorState& state) {
    state.feedback = PointerFeedback{};
    state.shown.gridFeedbackCells.reset();
    state.shown.gridHoverShown = false;
}

// Puts back the cells under the feedback and under the cursor's old and
// new places, on a canvas that shows gridImage.
void restoreAroundCursor(tk::Drawing& drawing, EditorState& state, model::GlyphSet cells) {
    cells |= state.shown.gridFeedbackCells;
    cells.set(static_cast<std::size_t>(state.shown.gridCursorCode));
    cells.set(state.currentCode);
    restoreCells(drawing, state, cells);
    state.shown.gridCursorCode = state.currentCode;
    forgetFeedback(state);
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

bool sameBox(Box a, Box b) { return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height; }

bool canvasShowsImage(const EditorState& state) {
    return state.shown.gridCanvasCurrent && state.shown.gridImageCurrent;
}

// The grid canvas with gridImage, the cursor and, over them, the outline of
// the cell under the pointer and the glyph dragged there. Where the canvas
// shows gridImage, only the cells under the old and the new feedback are
// drawn again; a hover over the cell outlined already draws nothing.
void drawFeedback(EditorState& state, tk::Point at, Colour outline, bool dragged) {
    const Box outlined = outlineUnder(at);
    const bool hover = !dragged && outline == hoverColour;
    if (hover && state.shown.gridHoverShown && sameBox(outlined, state.shown.gridOutlined) && canvasShowsImage(state))
        return;
    tk::Drawing drawing(gridCanvas);
    if (!drawing.open()) return;
    model::GlyphSet touched = cellsUnder(outlined);
    if (dragged) touched |= cellsUnder(Box{at.x, at.y, gridCellSize, gridCellSize});
    if (canvasShowsImage(state)) {
        restoreCells(drawing, state, state.shown.gridFeedbackCells | touched);
    } else {
        drawing.drawImage(gridImage, 0, 0);
        drawRangeFrame(drawing, state, model::GlyphSet().set());
        drawGridCursor(drawing, state);
        state.shown.gridCursorCode = state.currentCode;
    }
    if (dragged) drawing.drawImage(dragImage, at.x, at.y);
    drawing.setOutlinedMode(true);
    drawing.drawBox(outlined, outline);
    state.shown.gridCanvasCurrent = state.shown.gridImageCurrent;
    state.shown.gridFeedbackCells = touched;
    state.shown.gridOutlined = outlined;
    state.shown.gridHoverShown = hover;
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
        restoreAroundCursor(drawing, state, redrawn);
    } else {
        drawing.drawImage(gridImage, 0, 0);
        drawRangeFrame(drawing, state, model::GlyphSet().set());
        drawGridCursor(drawing, state);
        state.shown.gridCursorCode = state.currentCode;
        forgetFeedback(state);
    }
    state.shown.gridCanvasCurrent = true;
}

void redrawGridCursor(EditorState& state) {
    if (!canvasShowsImage(state)) {
        redrawGrid(state);
        return;
    }
    tk::Drawing drawing(gridCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCursor);
        state.shown.gridCanvasCurrent = false;
        return;
    }
    restoreAroundCursor(drawing, state, {});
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
