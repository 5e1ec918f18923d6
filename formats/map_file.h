#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_state.h"

// The visible cells, one byte each, top row first: the content of a map file.
std::vector<std::uint8_t> mapFileBytes(const EditorState& state);

// Reads a map file at the current size; a short file fills the leading
// cells. Ends with drawMap once the file could be read.
void loadMapFile(EditorState& state, const std::string& name);
