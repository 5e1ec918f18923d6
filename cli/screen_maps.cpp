/*
 * Turns the bytes of an input into a map, refusing an unreadable or empty one before any map is
 * made.
 */
#include "cli/screen_maps.h"

#include "cli/arguments.h"
#include "cli/streams.h"

std::optional<model::ScreenMap> loadMap(const std::string& name, const std::string& size) {
    const formats::Outcome<std::vector<std::uint8_t>> read = readInput(name);
    if (!read.ok()) {
        reportInput(read.problem());
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& bytes = read.value();
    if (bytes.empty()) {
        reportInput(name, "The map file is empty.");
        return std::nullopt;
    }
    // The size must be one parseMapSize accepts, as the result is used untested.
    const MapSize cells = *parseMapSize(size);
    model::ScreenMap map;
    model::resizeMap(map, cells.columns, cells.rows);
    // Bytes beyond the last cell are ignored. At 40 columns, byte 85 lands at x 5, y 2.
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(cells.columns * cells.rows));
    for (std::size_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(i) % cells.columns;
        const int y = static_cast<int>(i) / cells.columns;
        model::setMapCell(map, x, y, bytes[i]);
    }
    return map;
}
