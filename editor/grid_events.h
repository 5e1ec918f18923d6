#pragma once

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "toolkit/toolkit.h"

// Handles one event of the grid: clicks select, a right click opens the
// range pop-up, keys move the cursor or insert and delete glyphs, a drag
// swaps or copies the glyph picked up onto the one it is dropped on, and
// pointer moves ask for the hover or drag feedback.
StateChange handleGridEvent(EditorState& state, const tk::Event& event);

// The cursor, and with it the current code, on the code's cell; the views
// show it again even where it stays. A colour chosen before no longer
// stands in for the colour the new glyph carries.
StateChange placeCursor(EditorState& state, int column, int row);
