#pragma once

#include "editor/editor_state.h"
#include "editor/state_change.h"

// "Recover Work...": lists the earlier runs that ended with changes not in
// any file and brings back the chosen one's state and undo history.
StateChange recoverWorkCommand(EditorState& state);
