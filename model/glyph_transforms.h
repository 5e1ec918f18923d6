#pragma once

#include <array>
#include <cstdint>

#include "model/changed.h"
#include "model/character_set.h"
#include "model/range.h"

namespace model {

enum class GlyphTransform : std::int32_t {
    Invert = 0,
    Clear = 1,
    RevertLeftRight = 2,
    ShiftLeft = 3,
    ShiftRight = 4,
    ShiftUp = 5,
    ShiftDown = 6,
    RevertUpDown = 7,
};

// Entry v holds v with its eight bits in reverse order.
using BitReverseTable = std::array<std::int32_t, 256>;
const BitReverseTable& bitReverseTable();

// Changes the eight row bytes of one glyph and nothing else.
void transformGlyph(GlyphBytes& glyphs, int code, GlyphTransform kind);

// Transforms every glyph of the range.
Changed transformGlyphs(GlyphBytes& glyphs, GlyphRange range, GlyphTransform kind);

}  // namespace model
