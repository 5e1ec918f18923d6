#include "editor/glyph_editor_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/status_texts.h"
#include "editor/stroke.h"
#include "model/set_edits.h"

namespace {

constexpr int editorSize = 128;

void drawInkSquares(Raster& canvas, const EditorState& state) {
    const Pixel ink = pixelOf(state.set.ink);
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t row = model::glyphRow(state.set.glyphs, state.currentCode, k);
        for (int l = 0; l < 8; ++l) {
            if (row & (0x80u >> l)) fillBox(canvas, Box{16 * l, 16 * k, 15, 15}, ink);
        }
    }
}

// Dotted lines at every multiple of 16: white where x + y is even, black
// where it is odd, drawn last over everything.
void drawGridLines(Raster& canvas) {
    const Pixel white = pixelOf(rgb(255, 255, 255));
    const Pixel black = pixelOf(rgb(0, 0, 0));
    const int height = std::min(canvas.height, editorSize);
    const int width = std::min(canvas.width, editorSize);
    for (int y = 0; y < height; ++y) {
        Pixel* row = canvas.row(y);
        if (y % 16 == 0) {
            for (int x = 0; x < width; ++x) row[x] = (x + y) % 2 == 0 ? white : black;
        } else {
            for (int x = 0; x < width; x += 16) row[x] = (x + y) % 2 == 0 ? white : black;
        }
    }
}

std::array<std::uint8_t, model::glyphRows> currentRows(const EditorState& state) {
    std::array<std::uint8_t, model::glyphRows> rows{};
    for (int k = 0; k < model::glyphRows; ++k) rows[k] = model::glyphRow(state.set.glyphs, state.currentCode, k);
    return rows;
}

void noteShown(EditorState& state) {
    state.shown.editorCurrent = true;
    state.shown.editorRows = currentRows(state);
    state.shown.editorInk = state.set.ink;
    state.shown.editorPaper = state.set.paper;
}

// Repaints the inside of every square whose pixel differs from what the
// canvas shows. A square's left column and top row lie under the dotted
// lines and its right column and bottom row are paper, so only the 14 x 14
// inside depends on the pixel.
void redrawChangedSquares(tk::Drawing& drawing, const EditorState& state) {
    const std::array<std::uint8_t, model::glyphRows> rows = currentRows(state);
    for (int k = 0; k < model::glyphRows; ++k) {
        const unsigned differing = rows[k] ^ state.shown.editorRows[k];
        for (int l = 0; l < 8; ++l) {
            if ((differing & (0x80u >> l)) == 0) continue;
            const Box inside{16 * l + 1, 16 * k + 1, 14, 14};
            const model::Colour colour = (rows[k] & (0x80u >> l)) ? state.set.ink : state.set.paper;
            fillBox(drawing.raster(inside), inside, pixelOf(colour));
        }
    }
}

}  // namespace

void redrawEditor(EditorState& state) {
    {
        tk::Drawing drawing(editorCanvas);
        if (!drawing.open()) {
            report(Failure::DrawCharacter);
            return;
        }
        Raster& canvas = drawing.raster();
        fillBox(canvas, Box{0, 0, editorSize, editorSize}, pixelOf(state.set.paper));
        drawInkSquares(canvas, state);
        tk::setWidgetText(dataField, rowListing(state.set.glyphs, state.currentCode));
        drawGridLines(canvas);
    }
    noteShown(state);
}

void redrawEditorChanges(EditorState& state) {
    const ShownPictures& shown = state.shown;
    if (!shown.editorCurrent || shown.editorInk != state.set.ink || shown.editorPaper != state.set.paper) {
        redrawEditor(state);
        return;
    }
    {
        tk::Drawing drawing(editorCanvas);
        if (!drawing.open()) {
            report(Failure::DrawCharacter);
            return;
        }
        redrawChangedSquares(drawing, state);
        tk::setWidgetText(dataField, rowListing(state.set.glyphs, state.currentCode));
    }
    noteShown(state);
}

model::Changed handleEditorEvent(EditorState& state, const tk::Event& event) {
    using E = tk::CanvasEvent;
    const bool move = event.type == E::PointerMove;
    const bool press = event.type == E::LeftButtonDown || event.type == E::RightButtonDown;
    // With both buttons held, moves set pixels.
    const bool set = event.type == E::LeftButtonDown || (move && (event.buttons & tk::leftButton) != 0);
    const bool clear = event.type == E::RightButtonDown || (move && (event.buttons & tk::rightButton) != 0);
    if (!set && !clear) {
        endStrokeOnRelease(state, event);
        return model::nothing();
    }
    const int code = state.currentCode;
    return strokeTo(state, event, press, [&state, code, set](int x, int y) {
        return model::paintPixel(state.set.glyphs, code, cellUnder(x, editorCellSize), cellUnder(y, editorCellSize),
                                 set);
    });
}
