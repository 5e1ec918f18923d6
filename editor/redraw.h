#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"

// Brings all three views up to date after a change of glyph data: the grid,
// then the editor, then the map. Each reports its own drawing failure and
// the next one still runs.
void refreshAll(EditorState& state);

// After the cursor moved: the grid with its cursor, the editor with the
// current glyph, and the caption.
void redrawCursor(EditorState& state);

// After a new colour to paint with or a change of the glyphs' colours: the
// palette row's mark and, in multicolour, the grid and the editor, whose
// glyphs show them.
void showColourChoice(EditorState& state);

// Redraws what a change leaves out of date: every view after a change of
// the whole set or the colours; after a change of some glyphs the cells of
// the grid and the map that show them and the editor's changed squares,
// with the same pixels and failure messages as refreshAll; the map window
// after a change of its cells or size.
void redrawChanged(EditorState& state, const model::Changed& changed);
