/*
 * Draws the current glyph enlarged on the editor canvas and turns mouse events there into painted
 * pixels. redrawEditor paints the whole picture, while redrawEditorChanges repaints only the
 * squares that differ from the record noteShown keeps in state.shown. That record has to match the
 * canvas, so it is written only after a drawing went through. handleEditorEvent changes the glyph
 * but draws nothing itself; the picture follows from the change it returns.
 */
#include "editor/glyph_editor_view.h"

#include <algorithm>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/screen_look.h"
#include "editor/status_texts.h"
#include "editor/stroke.h"
#include "model/set_edits.h"

namespace {

// Eight squares of 16 pixels each way.
constexpr int editorSize = 128;
// A multicolour pixel is two glyph pixels wide.
constexpr int pairSquareWidth = 2 * editorCellSize;

// Expects the canvas already filled with paper, as only set bits are drawn. The mask starts at the
// highest bit for the leftmost square: row 0x81 fills squares 0 and 7, at x = 0 and x = 112. Each
// box is 15 wide and high, which leaves a column and a row of paper before the next square.
void drawInkSquares(Raster& canvas, const EditorState& state, Pixel ink) {
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t row = model::glyphRow(state.set.glyphs, state.currentCode, k);
        for (int l = 0; l < 8; ++l) {
            if (row & (0x80u >> l)) fillBox(canvas, Box{16 * l, 16 * k, 15, 15}, ink);
        }
    }
}

// A square of each bit pair that is not 00, which the paper under them shows.
void drawPairSquares(Raster& canvas, const EditorState& state, const GlyphLook& look) {
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t row = model::glyphRow(state.set.glyphs, state.currentCode, k);
        for (int p = 0; p < 4; ++p) {
            // The leftmost pair sits in the top two bits, so the shift runs 6, 4, 2, 0. Row 0x1B,
            // binary 00 01 10 11, gives pairs 0, 1, 2 and 3, and the first draws nothing.
            const unsigned pair = (row >> (6 - 2 * p)) & 3u;
            if (pair != 0) fillBox(canvas, Box{pairSquareWidth * p, 16 * k, 31, 15}, pixelOf(look.colours[pair]));
        }
    }
}

// Dotted lines at every multiple of 16 (of 32 across, in multicolour):
// white where x + y is even, black where it is odd, drawn last over
// everything.
void drawGridLines(Raster& canvas, int across) {
    const Pixel white = pixelOf(rgb(255, 255, 255));
    const Pixel black = pixelOf(rgb(0, 0, 0));
    // The dots are written straight into the pixel rows, so both limits are cut to the canvas in
    // case it is smaller than the picture.
    const int height = std::min(canvas.height, editorSize);
    const int width = std::min(canvas.width, editorSize);
    for (int y = 0; y < height; ++y) {
        Pixel* row = canvas.row(y);
        if (y % 16 == 0) {
            // Every sixteenth row is dotted along its whole width; the other rows get a single dot
            // at each vertical line. Since across is even, those dots share one colour within a
            // row and alternate from row to row: white at y = 2, black at y = 3.
            for (int x = 0; x < width; ++x) row[x] = (x + y) % 2 == 0 ? white : black;
        } else {
            for (int x = 0; x < width; x += across) row[x] = (x + y) % 2 == 0 ? white : black;
        }
    }
}

std::array<std::uint8_t, model::glyphRows> currentRows(const EditorState& state) {
    std::array<std::uint8_t, model::glyphRows> rows{};
    for (int k = 0; k < model::glyphRows; ++k) rows[k] = model::glyphRow(state.set.glyphs, state.currentCode, k);
    return rows;
}

// Records what the canvas now shows. Call it only after a successful drawing and before the glyph
// changes again, or redrawEditorChanges will compare with rows that were never drawn and leave
// stale squares behind.
void noteShown(EditorState& state, const GlyphLook& look) {
    state.shown.editorCurrent = true;
    state.shown.editorLook = look;
    state.shown.editorRows = currentRows(state);
    state.shown.editorInk = state.set.ink;
    state.shown.editorPaper = state.set.paper;
}

// Repaints the inside of every square whose pixel differs from what the
// canvas shows. A square's left column and top row lie under the dotted
// lines and its right column and bottom row are paper, so only the 14 x 14
// inside depends on the pixel.
void redrawChangedSquares(tk::Drawing& drawing, const EditorState& state, const GlyphLook& look) {
    const std::array<std::uint8_t, model::glyphRows> rows = currentRows(state);
    for (int k = 0; k < model::glyphRows; ++k) {
        // The exclusive or leaves a 1 where a pixel changed. If 0x18 is shown and the row is now
        // 0x1C, the result is 0x04, so only square 5 is repainted, from x = 81.
        const unsigned differing = rows[k] ^ state.shown.editorRows[k];
        for (int l = 0; l < 8; ++l) {
            if ((differing & (0x80u >> l)) == 0) continue;
            const Box inside{16 * l + 1, 16 * k + 1, 14, 14};
            const model::Colour colour = (rows[k] & (0x80u >> l)) ? look.colours[3] : look.colours[0];
            fillBox(drawing.raster(inside), inside, pixelOf(colour));
        }
    }
}

// The same for multicolour squares, 30 x 14 inside.
void redrawChangedPairs(tk::Drawing& drawing, const EditorState& state, const GlyphLook& look) {
    const std::array<std::uint8_t, model::glyphRows> rows = currentRows(state);
    for (int k = 0; k < model::glyphRows; ++k) {
        for (int p = 0; p < 4; ++p) {
            const int shift = 6 - 2 * p;
            const unsigned pair = (rows[k] >> shift) & 3u;
            // Pairs are compared whole, not bit by bit, so going from 01 to 10 repaints the square
            // once.
            if (pair == ((state.shown.editorRows[k] >> shift) & 3u)) continue;
            const Box inside{pairSquareWidth * p + 1, 16 * k + 1, 30, 14};
            // Pair 00 is painted too, unlike in drawPairSquares: no fresh paper lies underneath
            // here, so a cleared square must be covered with the background colour.
            fillBox(drawing.raster(inside), inside, pixelOf(look.colours[pair]));
        }
    }
}

}  // namespace

// The layers depend on their order: paper first, then the squares, then the dotted lines, which
// cross the squares' left columns and top rows.
void redrawEditor(EditorState& state) {
    const GlyphLook look = glyphLook(state, state.currentCode);
    {
        tk::Drawing drawing(editorCanvas);
        // Leaving here skips noteShown, so the record goes on describing the last picture that was
        // drawn, and the data field keeps its old text.
        if (!drawing.open()) {
            report(Failure::DrawCharacter);
            return;
        }
        Raster& canvas = drawing.raster();
        fillBox(canvas, Box{0, 0, editorSize, editorSize}, pixelOf(look.colours[0]));
        if (look.multicolour) {
            drawPairSquares(canvas, state, look);
        } else {
            drawInkSquares(canvas, state, pixelOf(look.colours[3]));
        }
        // The listing is set along with the picture, so the text and the squares show the same
        // rows.
        tk::setWidgetText(dataField, rowListing(state.set.glyphs, state.currentCode));
        drawGridLines(canvas, look.multicolour ? pairSquareWidth : editorCellSize);
    }
    noteShown(state, look);
}

void redrawEditorChanges(EditorState& state) {
    const ShownPictures& shown = state.shown;
    const GlyphLook look = glyphLook(state, state.currentCode);
    // The partial redraw touches only squares whose bits differ, so it cannot follow a change of
    // colours, which affects the unchanged squares and the paper between them. A switch to or from
    // multicolour also moves the vertical lines. All these cases need the full redraw.
    if (!shown.editorCurrent || shown.editorInk != state.set.ink || shown.editorPaper != state.set.paper ||
        shown.editorLook != look) {
        redrawEditor(state);
        return;
    }
    {
        tk::Drawing drawing(editorCanvas);
        if (!drawing.open()) {
            report(Failure::DrawCharacter);
            return;
        }
        if (look.multicolour) {
            redrawChangedPairs(drawing, state, look);
        } else {
            redrawChangedSquares(drawing, state, look);
        }
        tk::setWidgetText(dataField, rowListing(state.set.glyphs, state.currentCode));
    }
    noteShown(state, look);
}

model::Changed handleEditorEvent(EditorState& state, const tk::Event& event) {
    using E = tk::CanvasEvent;
    const bool move = event.type == E::PointerMove;
    const bool press = event.type == E::LeftButtonDown || event.type == E::RightButtonDown;
    // With both buttons held, moves set pixels.
    const bool set = event.type == E::LeftButtonDown || (move && (event.buttons & tk::leftButton) != 0);
    // In a move with both buttons held, set and clear are both true. Only set is used to choose
    // what is painted below, which is why setting wins.
    const bool clear = event.type == E::RightButtonDown || (move && (event.buttons & tk::rightButton) != 0);
    // Whatever paints nothing ends up here, button releases included. This is where a stroke gets
    // closed, and dispatchWidgetEvent compares strokeOpen before and after the handler to make the
    // finished stroke one step of undo.
    if (!set && !clear) {
        endStrokeOnRelease(state, event);
        return model::nothing();
    }
    const int code = state.currentCode;
    if (glyphLook(state, code).multicolour) {
        // The pen's enum value is the bit pair itself, so it is written as it stands; the right
        // button writes 00, the background.
        const int pair = set ? static_cast<int>(state.screen.pen) : 0;
        return strokeTo(state, event, press, [&state, code, pair](int x, int y) {
            return model::paintPixelPair(state.set.glyphs, code, cellUnder(x, pairSquareWidth),
                                         cellUnder(y, editorCellSize), pair);
        });
    }
    // In a glyph that is not multicolour the pen plays no part: set alone decides whether the
    // pixel becomes ink or paper.
    return strokeTo(state, event, press, [&state, code, set](int x, int y) {
        return model::paintPixel(state.set.glyphs, code, cellUnder(x, editorCellSize), cellUnder(y, editorCellSize),
                                 set);
    });
}
