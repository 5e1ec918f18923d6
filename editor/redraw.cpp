#include "editor/redraw.h"

#include "editor/glyph_editor_view.h"
#include "editor/grid_view.h"
#include "editor/map_view.h"

void refreshAll(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    drawMap(state);
}

void redrawChanged(EditorState& state, const model::Changed& changed) {
    if (model::glyphsOrColours(changed)) {
        refreshAll(state);
    } else if (changed.mapSize) {
        showResizedMap(state);
    } else if (changed.mapCells) {
        drawMap(state);
    }
}
