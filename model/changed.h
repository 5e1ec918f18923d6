#pragma once

// What an operation wrote, so that the editor redraws what it must and can
// record the step. A glyph counts as written when the operation stored its
// rows, even where a byte kept its value; a painting operation (a pixel, a
// map cell, a cell's colour) reports only a value it changed.

#include <array>
#include <bitset>
#include <cstdint>

#include "model/character_set.h"

namespace model {

using GlyphSet = std::bitset<glyphCount>;

// The map cells written, by index (x * 51 + y), while they are few, as a
// stroke's are, so that the map redraws those alone. None listed while map
// cells or colour bytes changed means any of them may have.
struct WrittenCells {
    static constexpr int most = 32;
    std::array<std::uint16_t, most> at{};
    int count = 0;
};

struct Changed {
    GlyphSet glyphs;            // the glyphs written
    bool colours = false;       // ink or paper
    bool mapCells = false;      // cells of the screen map
    bool mapSize = false;       // the visible columns and rows of the map
    bool cellColours = false;   // colour bytes of map cells
    bool screen = false;        // the screen's mode or its colours
    bool glyphColours = false;  // the colours that glyphs carry
    WrittenCells cells;         // which of the cells or colour bytes, when few
};

enum class ChangeKind { Nothing, OneGlyph, SomeGlyphs, Map, Everything };

inline Changed nothing() { return {}; }
Changed oneGlyph(int code);
// Glyphs first..last; none when last < first.
Changed glyphRange(int first, int last);
// Every glyph, both colours and the glyphs' colours.
Changed everything();
Changed mapCellsChanged();
Changed mapSizeChanged();
Changed cellColoursChanged();
// One cell's code, or its colour byte, at index x * 51 + y.
Changed mapCellChanged(int index);
Changed cellColourChanged(int index);
Changed screenChanged();
Changed glyphColoursChanged();

Changed& operator|=(Changed& into, const Changed& more);
bool operator==(const Changed& a, const Changed& b);

// Everything when the colours, the screen's mode or colours, or every glyph
// changed; Map when only the map's cells, colour bytes or size did. A change
// of the glyphs' colours alone is Nothing: no picture shows them.
ChangeKind kindOf(const Changed& changed);
// Glyphs or colours changed, so every view that shows glyphs is out of date.
bool glyphsOrColours(const Changed& changed);
// Map cells or colour bytes changed and the cells are listed.
bool cellsListed(const Changed& changed);

}  // namespace model
