#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Rebuilds gridImage from the glyph buffer and shows it with the cursor.
void redrawGrid(EditorState& state);
// The same after a change of the given glyphs only: their cells of
// gridImage and of the canvas, and the cursor if it lies on one of them.
void redrawGridGlyphs(EditorState& state, const model::GlyphSet& glyphs);
// Draws the checkerboard cursor into an open drawing on the grid canvas.
void drawGridCursor(tk::Drawing& drawing, const EditorState& state);
// Draws the grid with its cursor and the state's pointer feedback over it.
void drawPointerFeedback(EditorState& state);
