#pragma once

// File History: the earlier versions that saves kept of a file, loaded into
// the editor or put back in place.

#include "editor/editor_state.h"
#include "model/changed.h"

// Asks for a file, lists its kept versions, the newest first, each with a
// picture of its glyphs, and loads the one chosen (as one step: its glyphs
// from the current one on, as the import does, or the map's cells for a
// file chosen as a character map) or puts it back in place through the
// atomic save, which keeps what it replaces.
model::Changed fileHistoryCommand(EditorState& state);

// After a save: the first problem of the run that kept the save from
// keeping the file it replaced, shown once.
void tellStateFolderProblem(EditorState& state);
