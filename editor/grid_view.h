#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"

// Rebuilds gridImage from the glyph buffer and shows it with the cursor.
void redrawGrid(EditorState& state);
// The same after a change of the given glyphs only: their cells of
// gridImage and of the canvas, and the cursor if it lies on one of them.
void redrawGridGlyphs(EditorState& state, const model::GlyphSet& glyphs);
// Draws the checkerboard cursor into the canvas drawing already open.
void drawGridCursor(const EditorState& state);
// Steps the cursor by whole cells, then redraws grid and editor and
// rewrites the caption.
void moveCursor(EditorState& state, int dx, int dy);
// Makes the cell under the drawing-area position current; positions off
// the grid select nothing.
void selectUnderPointer(EditorState& state, int x, int y);
void drawHoverFeedback(EditorState& state, int x, int y);
void drawDragFeedback(EditorState& state, int x, int y);
// Moves the cursor for an arrow key released on the grid.
void handleGridArrowKey(EditorState& state, int key);
