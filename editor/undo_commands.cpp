#include "editor/undo_commands.h"

#include "model/history.h"

model::Changed undoCommand(EditorState& state) { return model::undoStep(state.history, state.set, state.map); }

model::Changed redoCommand(EditorState& state) { return model::redoStep(state.history, state.set, state.map); }
