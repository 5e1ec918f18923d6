/*
 * Builds the records of what an operation wrote, merges them and sorts them into kinds. The small
 * makers start from an empty Changed and set what they stand for; operator|= then joins the
 * records of several steps into one. The list of cells serves both cell flags together: it counts
 * only while one of them is set, and an empty list then means that any cell may have changed.
 */
#include "model/changed.h"

#include <algorithm>

namespace model {

namespace {

bool cellsWritten(const Changed& changed) { return changed.mapCells || changed.cellColours; }

Changed listingOne(Changed changed, int index) {
    changed.cells.at[0] = static_cast<std::uint16_t>(index);
    changed.cells.count = 1;
    return changed;
}

// Past the list's room, or beside cells that were not listed, no cells are
// listed any more.
void addCells(WrittenCells& into, const WrittenCells& more) {
    // An empty list here stands for any cell, not for none, so joining it with a listed one must
    // give an empty list. Once dropped, the list stays empty through later merges.
    if (into.count == 0 || more.count == 0) {
        into.count = 0;
        return;
    }
    for (int i = 0; i < more.count; ++i) {
        const std::uint16_t cell = more.at[static_cast<std::size_t>(i)];
        const auto listed = into.at.begin() + into.count;
        // A repeat is skipped before the room is tested, so a full list of 32 survives a cell it
        // already holds; a 33rd different cell empties it.
        if (std::find(into.at.begin(), listed, cell) != listed) continue;
        if (into.count == WrittenCells::most) {
            into.count = 0;
            return;
        }
        into.at[static_cast<std::size_t>(into.count++)] = cell;
    }
}

bool sameCells(const Changed& a, const Changed& b) {
    if (cellsListed(a) != cellsListed(b)) return false;
    // Only the first count entries are compared, and in order: 5, 7 and 7, 5 are unequal.
    return !cellsListed(a) || std::equal(a.cells.at.begin(), a.cells.at.begin() + a.cells.count, b.cells.at.begin(),
                                         b.cells.at.begin() + b.cells.count);
}

}  // namespace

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

Changed mapCellChanged(int index) { return listingOne(mapCellsChanged(), index); }

Changed cellColourChanged(int index) { return listingOne(cellColoursChanged(), index); }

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
    // The lists are joined before the flags, as cellsWritten must still see the old flags of into:
    // otherwise the first listed cell would meet an empty list and be lost.
    if (cellsWritten(more)) {
        if (cellsWritten(into)) {
            addCells(into.cells, more.cells);
        } else {
            into.cells = more.cells;
        }
    }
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
           a.cellColours == b.cellColours && a.screen == b.screen && a.glyphColours == b.glyphColours &&
           sameCells(a, b);
}

ChangeKind kindOf(const Changed& changed) {
    // The first test that holds decides: one glyph and a map cell together give OneGlyph, and Map
    // is reached only when no glyph changed.
    if (changed.colours || changed.screen || changed.glyphs.all()) return ChangeKind::Everything;
    if (changed.glyphs.count() == 1) return ChangeKind::OneGlyph;
    if (changed.glyphs.any()) return ChangeKind::SomeGlyphs;
    if (changed.mapCells || changed.mapSize || changed.cellColours) return ChangeKind::Map;
    return ChangeKind::Nothing;
}

bool glyphsOrColours(const Changed& changed) { return changed.colours || changed.glyphs.any(); }

bool cellsListed(const Changed& changed) { return cellsWritten(changed) && changed.cells.count > 0; }

}  // namespace model
