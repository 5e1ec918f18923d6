#pragma once

// The range and the drag mode live in their widgets only; every read asks
// the widget at that moment.

#include <utility>

#include "editor/editor_state.h"

enum class DragMode { Swap, Copy };

int rangeEnabled();
int rangeBegin();
int rangeEnd();
DragMode dragMode();

// (min, max) of the two sliders.
std::pair<int, int> sliderRange();
// The range when it is enabled, else the current glyph alone.
std::pair<int, int> transformRange(const EditorState& state);
