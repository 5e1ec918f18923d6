/*
 * Changes colours in a map or a set, comparing with the stored value first and returning nothing()
 * when it is the same. The map's painters work cell by cell and join their reports with |=.
 */
#include "model/colour_edits.h"

namespace model {

namespace {

bool visible(const ScreenMap& map, int x, int y) { return x >= 0 && x < map.columns && y >= 0 && y < map.rows; }

}  // namespace

Changed paintMapColour(ScreenMap& map, int x, int y, std::uint8_t colour) {
    if (!visible(map, x, y) || mapColour(map, x, y) == colour) return nothing();
    setMapColour(map, x, y, colour);
    return cellColourChanged(mapCellIndex(x, y));
}

Changed paintMapCellAndColour(ScreenMap& map, int x, int y, std::uint8_t code, std::uint8_t colour) {
    if (!visible(map, x, y)) return nothing();
    Changed changed = paintMapColour(map, x, y, colour);
    if (mapCell(map, x, y) != code) {
        setMapCell(map, x, y, code);
        // Both reports name the same cell, which the merge lists once: at x 2, y 3 that is index
        // 105.
        changed |= mapCellChanged(mapCellIndex(x, y));
    }
    return changed;
}

Changed fillMapColour(ScreenMap& map, std::uint8_t colour) {
    Changed changed;
    for (int x = 0; x < map.columns; ++x) {
        // Up to 32 changed cells stay listed; a fill that changes more reports none, so any cell
        // may have changed.
        for (int y = 0; y < map.rows; ++y) changed |= paintMapColour(map, x, y, colour);
    }
    return changed;
}

Changed setScreenMode(ScreenMap& map, ScreenMode mode) {
    if (map.mode == mode) return nothing();
    map.mode = mode;
    return screenChanged();
}

Changed setScreenColour(ScreenMap& map, ScreenColour which, std::uint8_t value) {
    if (screenColour(map.screen, which) == value) return nothing();
    setScreenColourValue(map.screen, which, value);
    return screenChanged();
}

Changed setGlyphColour(CharacterSet& set, int code, std::uint8_t colour) {
    const auto at = static_cast<std::size_t>(code);
    // The flag is tested as well as the number, since a glyph carrying colour 0 differs from a
    // cleared one, whose number is 0 too.
    if (set.glyphColoured.test(at) && set.glyphColours[at] == colour) return nothing();
    set.glyphColoured.set(at);
    set.glyphColours[at] = colour;
    return glyphColoursChanged();
}

Changed clearGlyphColour(CharacterSet& set, int code) {
    const auto at = static_cast<std::size_t>(code);
    if (!set.glyphColoured.test(at) && set.glyphColours[at] == 0) return nothing();
    set.glyphColoured.reset(at);
    set.glyphColours[at] = 0;
    return glyphColoursChanged();
}

}  // namespace model
