#pragma once

// The screen map: a grid of glyph codes that shows the set as a screen of
// text would, of which the top-left columns x rows are visible.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/changed.h"
#include "model/colour_screen.h"

namespace model {

constexpr int mapMaxColumns = 81;
constexpr int mapMaxRows = 51;

struct ScreenMap {
    // Indexed by column first: cell (x, y) is element x * 51 + y.
    std::array<std::int32_t, mapMaxColumns * mapMaxRows> cells{};
    int columns = 0;
    int rows = 0;
    // A colour byte per cell, indexed like cells; what it means is the mode's.
    std::array<std::uint8_t, mapMaxColumns * mapMaxRows> colours{};
    ScreenMode mode = ScreenMode::Plain;
    ScreenColours screen;

    bool operator==(const ScreenMap&) const = default;
};

inline int mapCellIndex(int x, int y) { return x * mapMaxRows + y; }

// Inline, since drawing the map reads every visible cell on every row of pixels.
inline std::int32_t mapCell(const ScreenMap& map, int x, int y) {
    return map.cells[static_cast<std::size_t>(x) * mapMaxRows + static_cast<std::size_t>(y)];
}
inline void setMapCell(ScreenMap& map, int x, int y, std::int32_t code) {
    map.cells[static_cast<std::size_t>(x) * mapMaxRows + static_cast<std::size_t>(y)] = code;
}

inline std::uint8_t mapColour(const ScreenMap& map, int x, int y) {
    return map.colours[static_cast<std::size_t>(x) * mapMaxRows + static_cast<std::size_t>(y)];
}
inline void setMapColour(ScreenMap& map, int x, int y, std::uint8_t colour) {
    map.colours[static_cast<std::size_t>(x) * mapMaxRows + static_cast<std::size_t>(y)] = colour;
}

// Every cell holds the ramp x + y; 40 x 24 cells are visible.
ScreenMap startingMap();
Changed resizeMap(ScreenMap& map, int columns, int rows);
// Every visible cell takes the code; no change when all held it.
Changed fillMap(ScreenMap& map, std::uint8_t code);
// A cell outside the visible part is left alone; a cell that holds the
// code already is no change.
Changed paintMapCell(ScreenMap& map, int x, int y, std::uint8_t code);

}  // namespace model
