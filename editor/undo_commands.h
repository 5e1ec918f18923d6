#pragma once

// Undo and redo walk the history that the dispatcher records after every
// handler (event_loop.cpp).

#include "editor/editor_state.h"
#include "model/changed.h"

model::Changed undoCommand(EditorState& state);
model::Changed redoCommand(EditorState& state);
// Whether Undo and Redo are offered.
bool undoAvailable(const EditorState& state);
bool redoAvailable(const EditorState& state);
