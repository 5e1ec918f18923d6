#pragma once

#include <cstdint>
#include <string>

#include "core/editor_state.h"

// The leading part of a name up to and including its last "/"; empty when it
// has none. A backslash is an ordinary character of a name.
std::string directoryPart(const std::string& name);

// Reads the named font file into the set from the current glyph on, clamped
// to the end of the set. Redraws nothing.
void loadFontFile(EditorState& state, const std::string& name);

// The open command: a font file by the first filter, a map file by the second.
void openFile(EditorState& state);

// Saves 768, 1024 or 2048 bytes of the set from the current glyph on, or the
// visible map for the length mapSaveLength.
constexpr std::int32_t mapSaveLength = -1;
void saveData(EditorState& state, std::int32_t length);

// Loads the font file named as the only argument, if there is exactly one.
void loadCommandLineFont(EditorState& state);
