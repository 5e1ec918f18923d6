#include "model/changed.h"

namespace model {

Changed oneGlyph(int code) {
    Changed changed;
    changed.glyphs.set(static_cast<std::size_t>(code));
    return changed;
}

Changed glyphRange(int first, int last) {
    Changed changed;
    for (int code = first; code <= last; ++code) changed.glyphs.set(static_cast<std::size_t>(code));
    return changed;
}

Changed everything() {
    Changed changed;
    changed.glyphs.set();
    changed.colours = true;
    changed.glyphColours = true;
    return changed;
}

Changed mapCellsChanged() {
    Changed changed;
    changed.mapCells = true;
    return changed;
}

Changed mapSizeChanged() {
    Changed changed;
    changed.mapSize = true;
    return changed;
}

Changed cellColoursChanged() {
    Changed changed;
    changed.cellColours = true;
    return changed;
}

Changed screenChanged() {
    Changed changed;
    changed.screen = true;
    return changed;
}

Changed glyphColoursChanged() {
    Changed changed;
    changed.glyphColours = true;
    return changed;
}

Changed& operator|=(Changed& into, const Changed& more) {
    into.glyphs |= more.glyphs;
    into.colours = into.colours || more.colours;
    into.mapCells = into.mapCells || more.mapCells;
    into.mapSize = into.mapSize || more.mapSize;
    into.cellColours = into.cellColours || more.cellColours;
    into.screen = into.screen || more.screen;
    into.glyphColours = into.glyphColours || more.glyphColours;
    return into;
}

bool operator==(const Changed& a, const Changed& b) {
    return a.glyphs == b.glyphs && a.colours == b.colours && a.mapCells == b.mapCells && a.mapSize == b.mapSize &&
           a.cellColours == b.cellColours && a.screen == b.screen && a.glyphColours == b.glyphColours;
}

ChangeKind kindOf(const Changed& changed) {
    if (changed.colours || changed.screen || changed.glyphs.all()) return ChangeKind::Everything;
    if (changed.glyphs.count() == 1) return ChangeKind::OneGlyph;
    if (changed.glyphs.any()) return ChangeKind::SomeGlyphs;
    if (changed.mapCells || changed.mapSize || changed.cellColours) return ChangeKind::Map;
    return ChangeKind::Nothing;
}

bool glyphsOrColours(const Changed& changed) { return changed.colours || changed.glyphs.any(); }

}  // namespace model
