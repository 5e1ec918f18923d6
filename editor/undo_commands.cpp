/*
 * Hands the history to the model together with both the set and the map, so one step can cover the
 * two.
 */
#include "editor/undo_commands.h"

#include "model/history.h"

model::Changed undoCommand(EditorState& state) { return model::undoStep(state.history, state.set, state.map); }

model::Changed redoCommand(EditorState& state) { return model::redoStep(state.history, state.set, state.map); }

bool undoAvailable(const EditorState& state) { return model::canUndo(state.history, state.set, state.map); }

bool redoAvailable(const EditorState& state) { return model::canRedo(state.history, state.set, state.map); }
