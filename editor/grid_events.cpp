/*
 * Turns pointer and key events of the glyph grid into changes of the editor state and returns a
 * StateChange that tells the caller what changed. A pointer position becomes a column and a row,
 * and a code of 16 * row + column that counts only if onGrid accepts the cell. A drag spans
 * several events: the press stores its source in state.drag, moves choose their feedback by it,
 * and the release ends it.
 */
#include "editor/grid_events.h"

#include "editor/cell_geometry.h"
#include "model/set_edits.h"

namespace {

// Without this test a position past column 15 would pass for a cell of the next row: column 16 in
// row 2 gives 48, the code of column 0 in row 3.
bool onGrid(int column, int row) { return column >= 0 && column <= 15 && row >= 0 && row <= 15; }

void beginDrag(EditorState& state, tk::Point at) {
    // A second press during a drag must not replace the source picked up first.
    if (state.drag.active) return;
    // A press on the grid's border, just past the last column or row, lies
    // on no glyph and starts no drag.
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    if (!onGrid(column, row)) return;
    state.drag = GridDrag{true, row * 16 + column};
}

model::Changed dropGlyph(EditorState& state, tk::Point at) {
    if (!state.drag.active) return model::nothing();
    // The drag ends before the target is judged, so a release off the grid or on the source cell
    // ends it too, without an edit.
    state.drag.active = false;
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    const int target = row * 16 + column;
    if (target == state.drag.source || !onGrid(column, row)) return model::nothing();
    if (state.dragMode == DragMode::Swap) return model::swapGlyphs(state.set.glyphs, state.drag.source, target);
    return model::copyGlyph(state.set.glyphs, state.drag.source, target);
}

// Shift and a click set the range from the current glyph to the clicked one
// and tick its box; the current glyph stays.
StateChange rangeToPointer(EditorState& state, tk::Point at) {
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    if (!onGrid(column, row)) return {};
    // The ends keep the order chosen, so the second can be the lower code: current code 40 and a
    // click on row 2, column 3 store 40 and 35.
    state.range = RangeChoice{state.currentCode, row * 16 + column, true};
    return screenChange(&StateChange::range);
}

StateChange selectUnderPointer(EditorState& state, tk::Point at) {
    const int column = cellUnder(at.x, gridCellSize);
    const int row = cellUnder(at.y, gridCellSize);
    // A release on the border just past the drawing area still clicks, but
    // there is no cell there.
    if (!onGrid(column, row)) return {};
    return placeCursor(state, column, row);
}

StateChange arrowKey(EditorState& state, int key) {
    const int column = state.cursorColumn;
    const int row = state.cursorRow;
    if (key == tk::keyLeft && column != 0) return placeCursor(state, column - 1, row);
    if (key == tk::keyUp && row != 0) return placeCursor(state, column, row - 1);
    if (key == tk::keyRight && column != 15) return placeCursor(state, column + 1, row);
    if (key == tk::keyDown && row != 15) return placeCursor(state, column, row + 1);
    return {};
}

// Keys 1 to 4 choose the multicolour pen: bit pairs 00 to 11.
StateChange penKey(EditorState& state, int key) {
    // Needs a key from '1' to '4', which gridKey checks: '3' gives 2, the pair 10.
    state.screen.pen = static_cast<PixelPair>(key - '1');
    StateChange change;
    change.checks = true;
    change.colourChoice = true;
    return change;
}

StateChange gridKey(EditorState& state, int key) {
    if (key >= '1' && key <= '4') return penKey(state, key);
    if (key == tk::keyInsert) return {model::insertGlyph(state.set.glyphs, state.currentCode)};
    if (key == tk::keyDelete) return {model::deleteGlyph(state.set.glyphs, state.currentCode)};
    return arrowKey(state, key);
}

StateChange pointerFeedback(EditorState& state, tk::Point at) {
    state.feedback = PointerFeedback{state.drag.active ? FeedbackKind::Drag : FeedbackKind::Hover, at};
    return screenChange(&StateChange::feedback);
}

}  // namespace

// Keeps column, row and code in step. Both arguments must lie in 0 to 15: 15 + 16 * 15 is 255, the
// most the 8-bit code holds.
StateChange placeCursor(EditorState& state, int column, int row) {
    state.cursorColumn = column;
    state.cursorRow = row;
    state.currentCode = static_cast<std::uint8_t>(column + 16 * row);
    state.screen.colourChosen = false;
    return screenChange(&StateChange::cursor);
}

StateChange handleGridEvent(EditorState& state, const tk::Event& event) {
    using E = tk::CanvasEvent;
    switch (event.type) {
        case E::RightClick: {
            StateChange change = selectUnderPointer(state, event.pointer);
            // Set even when the click hit no cell; the cursor then stays where it was.
            change.rangePopup = true;
            return change;
        }
        case E::KeyUp: return gridKey(state, event.key);
        case E::PointerMove: return pointerFeedback(state, event.pointer);
        case E::LeftClick:
            return event.shift ? rangeToPointer(state, event.pointer) : selectUnderPointer(state, event.pointer);
        case E::LeftButtonDown: beginDrag(state, event.pointer); break;
        case E::LeftButtonUp: return {dropGlyph(state, event.pointer)};
        default: break;
    }
    return {};
}
