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
    if (changed.mapCells || changed.mapSize || changed.cellColours) {
        drawMap(state);
    } else {
        drawMapGlyphs(state, changed.glyphs);
    }
}

bool multicolourShown(const EditorState& state) { return state.map.mode == model::ScreenMode::C64Multicolour; }

}  // namespace

void refreshAll(EditorState& state) {
    redrawGrid(state);
    redrawEditor(state);
    drawMapFitted(state);
}

void redrawCursor(EditorState& state) {
    redrawGridCursor(state);
    redrawEditor(state);
    updateCaption(state);
}

// The glyphs' colours show only on the multicolour grid and editor, and in
// the colour to paint with that the palette row marks; so does the colour
// chosen.
void showColourChoice(EditorState& state) {
    if (multicolourShown(state)) {
        redrawGrid(state);
        redrawEditorChanges(state);
    }
    redrawPaletteRow(state);
}

void redrawChanged(EditorState& state, const model::Changed& changed) {
    if (model::kindOf(changed) == model::ChangeKind::Everything && changed.mapSize) {
        // A whole project: the map window takes the size it brought.
        redrawGrid(state);
        redrawEditor(state);
        showResizedMap(state);
        return;
    }
    if (model::kindOf(changed) == model::ChangeKind::Everything) {
        // Everything and the map's size at once: a recovered run.
        if (changed.mapSize) showResizedMap(state);
        refreshAll(state);
        return;
    }
    if (model::glyphsOrColours(changed)) {
        redrawGlyphs(state, changed);
    } else if (changed.mapSize) {
        showResizedMap(state);
    } else if (changed.mapCells || changed.cellColours) {
        drawMapCellChanges(state, changed);
    }
    if (changed.glyphColours) showColourChoice(state);
}
