#pragma once

#include "editor/editor_state.h"
#include "editor/widget_values.h"

// Whole-glyph edits across the set.
void insertGlyph(EditorState& state);
void deleteGlyph(EditorState& state);
void eraseCharset(EditorState& state);
void copyRangeToCurrent(EditorState& state);
// The two halves of a drag on the grid, at drawing-area positions.
void beginDrag(EditorState& state, int x, int y);
void dropGlyph(EditorState& state, int x, int y);
void setBeginRange(const EditorState& state);
void setEndRange(const EditorState& state);
void setDragMode(DragMode mode);
