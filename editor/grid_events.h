#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Handles one event of the grid: clicks select, a right click opens the
// range pop-up, keys move the cursor or insert and delete glyphs, and a drag
// swaps or copies the glyph picked up onto the one it is dropped on.
model::Changed handleGridEvent(EditorState& state, tk::CanvasEvent type);
