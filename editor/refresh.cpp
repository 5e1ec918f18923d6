/*
 * Calls the three views' redraws in turn, with no check in between.
 */
#include "editor/refresh.h"

#include "editor/glyph_editor_view.h"
#include "editor/grid_view.h"
#include "editor/map_view.h"

void refreshAll(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    drawMap(state);
}
