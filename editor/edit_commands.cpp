/*
 * These handlers turn a command into a change of the editor state. Those that edit the glyph set
 * or the map pass the work to the model and return its account of what changed, while those that
 * set the range or the drag mode write the field themselves and return a StateChange naming it.
 * Redrawing is left to afterHandler, which works from the returned value, so a handler that writes
 * state must also return the matching change.
 */
#include "editor/edit_commands.h"

#include "editor/messages.h"
#include "editor/widget_values.h"
#include "model/screen_map.h"
#include "model/set_edits.h"

model::Changed transformCommand(EditorState& state, model::GlyphTransform kind) {
    return model::transformGlyphs(state.set.glyphs, transformRange(state), kind);
}

model::Changed eraseCharsetCommand(EditorState& state) { return model::eraseAll(state.set.glyphs); }

model::Changed copyRangeToCurrentCommand(EditorState& state) {
    const model::GlyphRange range = sliderRange(state);
    // Tested before anything is written, so a refused copy leaves the set as it was. With a range
    // from 10 to 20 and current code 15, the copy would overwrite glyphs it still has to read.
    if (model::contains(range, state.currentCode)) {
        report(Failure::RangeError);
        return model::nothing();
    }
    return model::copyRange(state.set.glyphs, range, state.currentCode);
}

StateChange setBeginRangeCommand(EditorState& state) {
    // No ordering against end is enforced: begin may become the larger of the two, which
    // RangeChoice allows.
    state.range.begin = state.currentCode;
    return screenChange(&StateChange::range);
}

StateChange setEndRangeCommand(EditorState& state) {
    state.range.end = state.currentCode;
    return screenChange(&StateChange::range);
}

StateChange dragModeSwapCommand(EditorState& state) {
    state.dragMode = DragMode::Swap;
    return screenChange(&StateChange::dragMode);
}

StateChange dragModeCopyCommand(EditorState& state) {
    state.dragMode = DragMode::Copy;
    return screenChange(&StateChange::dragMode);
}

bool swapping(const EditorState& state) { return state.dragMode == DragMode::Swap; }

bool copying(const EditorState& state) { return state.dragMode == DragMode::Copy; }

model::Changed mapSizeCommand(EditorState& state, int columns, int rows) {
    return model::resizeMap(state.map, columns, rows);
}

model::Changed fillMapCommand(EditorState& state) { return model::fillMap(state.map, state.currentCode); }

model::Changed builtInSetCommand(EditorState& state, model::BuiltIn which) {
    return model::loadBuiltInSet(state.set, which);
}
