#pragma once

// Map files: the visible cells of the screen map, one byte each, top row
// first, at the map's current size.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/files.h"
#include "model/changed.h"
#include "model/screen_map.h"

namespace formats {

std::vector<std::uint8_t> mapFileBytes(const model::ScreenMap& map);

// Reads a map file at the current size; a short file fills the leading
// cells. A read that fails (CannotOpen, ReadFailed) changes no cell.
Outcome<model::Changed> readMapFile(const std::string& name, model::ScreenMap& map);

// The same from the bytes of a map file.
model::Changed readMapBytes(std::span<const std::uint8_t> bytes, model::ScreenMap& map);

Outcome<void> writeMapFile(const std::string& name, const model::ScreenMap& map);

}  // namespace formats
