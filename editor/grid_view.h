#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Rebuilds gridImage from the glyph buffer and shows it with the cursor.
void redrawGrid(EditorState& state);
// The same after a change of the given glyphs only: their cells of
// gridImage and of the canvas, and the cursor if it lies on one of them.
void redrawGridGlyphs(EditorState& state, const model::GlyphSet& glyphs);
// After the cursor moved: the cells it left and entered and those under the
// pointer feedback, which it clears; the whole grid where the canvas does
// not show gridImage.
void redrawGridCursor(EditorState& state);
// Draws the checkerboard cursor into an open drawing on the grid canvas.
void drawGridCursor(tk::Drawing& drawing, const EditorState& state);
// Draws the state's pointer feedback over the grid with its cursor.
void drawPointerFeedback(EditorState& state);
