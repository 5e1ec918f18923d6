#include "editor/edit_commands.h"

#include "editor/handles.h"
#include "editor/menus.h"
#include "editor/messages.h"
#include "editor/status_texts.h"
#include "editor/widget_values.h"
#include "model/screen_map.h"
#include "model/set_edits.h"

model::Changed transformCommand(EditorState& state, model::GlyphTransform kind) {
    return model::transformGlyphs(state.set.glyphs, transformRange(state), kind);
}

model::Changed eraseCharsetCommand(EditorState& state) { return model::eraseAll(state.set.glyphs); }

model::Changed copyRangeToCurrentCommand(EditorState& state) {
    const model::GlyphRange range = sliderRange();
    if (model::contains(range, state.currentCode)) {
        report(Failure::RangeError);
        return model::nothing();
    }
    return model::copyRange(state.set.glyphs, range, state.currentCode);
}

model::Changed setBeginRangeCommand(EditorState& state) {
    tk::setSliderPosition(rangeBeginSlider, state.currentCode);
    updateRangeLabels();
    return model::nothing();
}

model::Changed setEndRangeCommand(EditorState& state) {
    tk::setSliderPosition(rangeEndSlider, state.currentCode);
    updateRangeLabels();
    return model::nothing();
}

model::Changed dragModeSwapCommand(EditorState&) {
    setDragModeChecks(true);
    return model::nothing();
}

model::Changed dragModeCopyCommand(EditorState&) {
    setDragModeChecks(false);
    return model::nothing();
}

model::Changed mapSizeCommand(EditorState& state, int columns, int rows) {
    return model::resizeMap(state.map, columns, rows);
}

model::Changed fillMapCommand(EditorState& state) { return model::fillMap(state.map, state.currentCode); }

model::Changed builtInSetCommand(EditorState& state, model::BuiltIn which) {
    return model::loadBuiltInSet(state.set, which);
}
