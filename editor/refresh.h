#pragma once

#include "editor/editor_state.h"

// Brings all three views up to date after a change of glyph data: the grid,
// then the editor, then the map. Each reports its own drawing failure and
// the next one still runs.
void refreshAll(EditorState& state);
