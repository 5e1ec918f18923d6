#pragma once

// The commands that read and write files, with their dialogs and messages.

#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "model/changed.h"

// Reads the named font file into the set from the current glyph on, clamped
// to the end of the set, and reports what went wrong.
model::Changed loadFontFile(EditorState& state, const std::string& name);

// A font file dropped on the grid.
model::Changed loadDroppedFont(EditorState& state, const std::string& name);

// The open command: a font file by the first filter, a map file by the second.
model::Changed openCommand(EditorState& state);

// Saves 768, 1024 or 2048 bytes of the set from the current glyph on, or the
// visible map for the length mapSaveLength.
constexpr std::int32_t mapSaveLength = -1;
model::Changed saveCommand(EditorState& state, std::int32_t length);

// Loads the font file named on the command line (commandLineFont).
void loadCommandLineFont(EditorState& state);
