/*
 * Reads and writes a map as bare bytes, one a cell, row after row. The bytes hold no size, so the
 * map's columns and rows must be set before reading.
 */
#include "formats/map_file.h"

#include <algorithm>

namespace formats {

std::vector<std::uint8_t> mapFileBytes(const model::ScreenMap& map) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows));
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) bytes.push_back(static_cast<std::uint8_t>(model::mapCell(map, x, y)));
    }
    return bytes;
}

Outcome<model::Changed> readMapFile(const std::string& name, model::ScreenMap& map) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(map.columns * map.rows));
    const Outcome<std::size_t> read = files::readFileStart(name, bytes);
    if (!read.ok()) return read.problem();
    // Only the bytes really read are passed on, as the file may be shorter than the map.
    return readMapBytes(std::span(bytes).first(read.value()), map);
}

model::Changed readMapBytes(std::span<const std::uint8_t> bytes, model::ScreenMap& map) {
    // Cells beyond a short input keep their codes, and bytes beyond the last cell are ignored.
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(map.columns * map.rows));
    for (std::size_t i = 0; i < count; ++i) {
        // With 40 columns, byte 85 lands at x 5, y 2. Without columns count is 0, so nothing is
        // divided by zero.
        const int x = static_cast<int>(i) % map.columns;
        const int y = static_cast<int>(i) / map.columns;
        model::setMapCell(map, x, y, bytes[i]);
    }
    return model::mapCellsChanged();
}

Outcome<void> writeMapFile(const std::string& name, const model::ScreenMap& map) {
    return files::saveWholeFile(name, mapFileBytes(map));
}

}  // namespace formats
