/*
 * Creates and edits the map of glyph codes, reporting what changed; edits reach only the visible
 * columns x rows, though the whole grid is stored.
 */
#include "model/screen_map.h"

namespace model {

ScreenMap startingMap() {
    ScreenMap map;
    for (int x = 0; x < mapMaxColumns; ++x) {
        for (int y = 0; y < mapMaxRows; ++y) setMapCell(map, x, y, x + y);
    }
    map.columns = 40;
    map.rows = 24;
    return map;
}

// Only the visible size changes, so codes outside it are kept and show again when the map grows.
// The size is not checked: it must stay within 81 x 51.
Changed resizeMap(ScreenMap& map, int columns, int rows) {
    map.columns = columns;
    map.rows = rows;
    return mapSizeChanged();
}

Changed fillMap(ScreenMap& map, std::uint8_t code) {
    bool changed = false;
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) {
            // Compared before the cell is overwritten.
            changed = changed || mapCell(map, x, y) != code;
            setMapCell(map, x, y, code);
        }
    }
    return changed ? mapCellsChanged() : nothing();
}

Changed paintMapCell(ScreenMap& map, int x, int y, std::uint8_t code) {
    if (x < 0 || x >= map.columns || y < 0 || y >= map.rows || mapCell(map, x, y) == code) return nothing();
    setMapCell(map, x, y, code);
    return mapCellChanged(mapCellIndex(x, y));
}

}  // namespace model
