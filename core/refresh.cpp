/*
 * Draws three views again from the same state, in turn.
 */
#include "core/refresh.h"

#include "charmap/map_view.h"
#include "views/glyph_editor_view.h"
#include "views/grid_view.h"

void refreshAll(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    drawMap(state);
}
