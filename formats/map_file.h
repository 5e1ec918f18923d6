#pragma once

// Map files: the visible cells of the screen map, one byte each, top row
// first, at the map's current size.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/files.h"
#include "model/changed.h"
#include "model/screen_map.h"

namespace formats {

std::vector<std::uint8_t> mapFileBytes(const model::ScreenMap& map);

enum class MapRead { Read, CannotRead };

struct MapReadResult {
    MapRead status = MapRead::Read;
    model::Changed changed;
};

// Reads a map file at the current size; a short file fills the leading
// cells. A read that fails halfway changes no cell.
MapReadResult readMapFile(const std::string& name, model::ScreenMap& map);

files::WriteResult writeMapFile(const std::string& name, const model::ScreenMap& map);

}  // namespace formats
