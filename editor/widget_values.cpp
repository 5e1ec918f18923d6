/*
 * Derives the ranges from the state at each call, so nothing here needs refreshing when a slider
 * moves.
 */
#include "editor/widget_values.h"

bool rangeEnabled(const EditorState& state) { return state.range.ticked; }

model::GlyphRange sliderRange(const EditorState& state) {
    return model::rangeBetween(state.range.begin, state.range.end);
}

model::GlyphRange transformRange(const EditorState& state) {
    if (rangeEnabled(state)) return sliderRange(state);
    return model::singleGlyph(state.currentCode);
}
