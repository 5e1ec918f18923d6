#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"

// Brings all three views up to date after a change of glyph data: the grid,
// then the editor, then the map. Each reports its own drawing failure and
// the next one still runs.
void refreshAll(EditorState& state);

// Redraws what a change leaves out of date: every view after a change of
// glyphs or colours, the map window after a change of its cells or size.
void redrawChanged(EditorState& state, const model::Changed& changed);
