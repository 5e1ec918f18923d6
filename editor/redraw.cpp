#include "editor/redraw.h"

#include "editor/glyph_editor_view.h"
#include "editor/grid_view.h"
#include "editor/map_view.h"
#include "editor/status_texts.h"

namespace {

// Some glyphs: only what shows them, in the order and with the failure
// messages of refreshAll. The map is drawn whole when its cells changed too.
void redrawGlyphs(EditorState& state, const model::Changed& changed) {
    redrawGridGlyphs(state, changed.glyphs);
    redrawEditorChanges(state);
    if (changed.mapCells || changed.mapSize) {
        drawMap(state);
    } else {
        drawMapGlyphs(state, changed.glyphs);
    }
}

}  // namespace

void refreshAll(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    drawMap(state);
}

void redrawCursor(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    updateCaption(state);
}

void redrawChanged(EditorState& state, const model::Changed& changed) {
    if (model::kindOf(changed) == model::ChangeKind::Everything) {
        // Everything and the map's size at once: a recovered run.
        if (changed.mapSize) showResizedMap(state);
        refreshAll(state);
    } else if (model::glyphsOrColours(changed)) {
        redrawGlyphs(state, changed);
    } else if (changed.mapSize) {
        showResizedMap(state);
    } else if (changed.mapCells) {
        drawMap(state);
    }
}
