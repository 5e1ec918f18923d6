#pragma once

// The range and the drag mode live in their widgets only; every read asks
// the widget at that moment.

#include "editor/editor_state.h"
#include "model/range.h"

enum class DragMode { Swap, Copy };

bool rangeEnabled();
int rangeBegin();
int rangeEnd();
DragMode dragMode();

// The codes between the two sliders.
model::GlyphRange sliderRange();
// The range when it is enabled, else the current glyph alone.
model::GlyphRange transformRange(const EditorState& state);
