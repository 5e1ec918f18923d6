#include "editor/widget_values.h"

#include <algorithm>

#include "editor/menu_commands.h"
#include "editor/numbers.h"
#include "toolkit/toolkit.h"

int rangeEnabled() { return tk::isChecked(rangeCheck) ? 1 : 0; }
int rangeBegin() { return tk::sliderPosition(rangeBeginSlider); }
int rangeEnd() { return tk::sliderPosition(rangeEndSlider); }

DragMode dragMode() {
    // Without a menu bar there is no check mark to read; drags then keep the
    // mode the editor starts with.
    if (!tk::menuExists(mainMenu)) return DragMode::Swap;
    const auto swap = static_cast<int>(MenuCommand::DragModeSwap);
    return tk::menuChecked(mainMenu, swap) ? DragMode::Swap : DragMode::Copy;
}

std::pair<int, int> sliderRange() {
    const int begin = rangeBegin();
    const int end = rangeEnd();
    return {std::min(begin, end), std::max(begin, end)};
}

std::pair<int, int> transformRange(const EditorState& state) {
    if (rangeEnabled() == 1) return sliderRange();
    return {state.currentCode, state.currentCode};
}
