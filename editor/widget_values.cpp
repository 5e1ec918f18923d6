#include "editor/widget_values.h"

#include "editor/command_ids.h"
#include "editor/handles.h"

bool rangeEnabled() { return tk::isChecked(rangeCheck); }
int rangeBegin() { return tk::sliderPosition(rangeBeginSlider); }
int rangeEnd() { return tk::sliderPosition(rangeEndSlider); }

DragMode dragMode() {
    // Without a menu bar there is no check mark to read; drags then keep the
    // mode the editor starts with.
    if (!tk::menuExists(mainMenu)) return DragMode::Swap;
    return tk::menuChecked(mainMenu, command::dragModeSwap) ? DragMode::Swap : DragMode::Copy;
}

model::GlyphRange sliderRange() { return model::rangeBetween(rangeBegin(), rangeEnd()); }

model::GlyphRange transformRange(const EditorState& state) {
    if (rangeEnabled()) return sliderRange();
    return model::singleGlyph(state.currentCode);
}
