#include "editor/grid_events.h"

#include "editor/cell_geometry.h"
#include "editor/grid_view.h"
#include "editor/handles.h"
#include "editor/widget_values.h"
#include "model/set_edits.h"

namespace {

bool onGrid(int column, int row) { return column >= 0 && column <= 15 && row >= 0 && row <= 15; }

void beginDrag(EditorState& state, int x, int y) {
    if (state.drag.active) return;
    // A press on the grid's border, just past the last column or row, lies
    // on no glyph and starts no drag.
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    if (!onGrid(column, row)) return;
    state.drag = GridDrag{true, row * 16 + column};
}

model::Changed dropGlyph(EditorState& state, int x, int y) {
    if (!state.drag.active) return model::nothing();
    state.drag.active = false;
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    const int target = row * 16 + column;
    if (target == state.drag.source) return model::nothing();
    const DragMode mode = dragMode();
    if (!onGrid(column, row)) return model::nothing();
    if (mode == DragMode::Swap) return model::swapGlyphs(state.set.glyphs, state.drag.source, target);
    return model::copyGlyph(state.set.glyphs, state.drag.source, target);
}

model::Changed handleGridKey(EditorState& state, int key) {
    model::Changed changed;
    if (key == tk::keyInsert) changed = model::insertGlyph(state.set.glyphs, state.currentCode);
    if (key == tk::keyDelete) changed = model::deleteGlyph(state.set.glyphs, state.currentCode);
    handleGridArrowKey(state, key);
    return changed;
}

}  // namespace

model::Changed handleGridEvent(EditorState& state, tk::CanvasEvent type) {
    using E = tk::CanvasEvent;
    const int x = tk::pointerX();
    const int y = tk::pointerY();
    switch (type) {
        case E::RightClick:
            selectUnderPointer(state, x, y);
            if (tk::menuExists(rangePopup)) tk::showPopupMenu(rangePopup);
            break;
        case E::KeyUp: return handleGridKey(state, tk::keyCode());
        case E::PointerMove:
            if (state.drag.active) {
                drawDragFeedback(state, x, y);
            } else {
                drawHoverFeedback(state, x, y);
            }
            break;
        case E::LeftClick: selectUnderPointer(state, x, y); break;
        case E::LeftButtonDown: beginDrag(state, x, y); break;
        case E::LeftButtonUp: return dropGlyph(state, x, y);
        default: break;
    }
    return model::nothing();
}
