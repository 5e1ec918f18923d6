#pragma once

// The range as the state holds it.

#include "editor/editor_state.h"
#include "model/range.h"

bool rangeEnabled(const EditorState& state);
// The codes between the two sliders.
model::GlyphRange sliderRange(const EditorState& state);
// The range when it is enabled, else the current glyph alone.
model::GlyphRange transformRange(const EditorState& state);
