#pragma once

// Open Project and Save Project: the whole project (the set with its glyph
// colours and the screen) in one project file, through the file dialogs.

#include "editor/editor_state.h"
#include "model/changed.h"

// Replaces the set and the screen with a project file's; a file that cannot
// be read or is refused changes nothing and says why.
model::Changed openProjectCommand(EditorState& state);
// Writes the set and the screen; a name without an extension gets
// ".tessery".
model::Changed saveProjectCommand(EditorState& state);
