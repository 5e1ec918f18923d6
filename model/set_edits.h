#pragma once

// Edits of whole glyphs and single pixels across the set.

#include <cstdint>
#include <span>

#include "model/changed.h"
#include "model/character_set.h"
#include "model/range.h"

namespace model {

// A blank glyph at the code; the glyphs from there on move up one and the
// old glyph 255 falls off the end.
Changed insertGlyph(GlyphBytes& glyphs, int code);
// The glyphs after the code move down one; glyph 255 becomes blank.
Changed deleteGlyph(GlyphBytes& glyphs, int code);
Changed eraseAll(GlyphBytes& glyphs);
// Copies the glyphs of the range to the destination and on, as far as the
// set reaches. The destination must lie outside the range; otherwise
// nothing is copied.
Changed copyRange(GlyphBytes& glyphs, GlyphRange source, int destination);
Changed swapGlyphs(GlyphBytes& glyphs, int a, int b);
Changed copyGlyph(GlyphBytes& glyphs, int source, int target);
// Sets (ink) or clears (paper) one pixel; a column or row outside 0..7 is
// left alone, and a pixel that holds the value already is no change.
Changed paintPixel(GlyphBytes& glyphs, int code, int column, int row, bool ink);
// Sets pixels 2 x column and 2 x column + 1 of the row, a double-wide
// multicolour pixel, to the bit pair (0-3); outside columns 0-3 or rows 0-7,
// or where the pair holds it already, nothing changes.
Changed paintPixelPair(GlyphBytes& glyphs, int code, int column, int row, int pair);
// Writes the whole glyphs of the rows from the code on, as far as the set
// reaches; a last glyph of fewer than eight rows is left out.
Changed writeGlyphs(GlyphBytes& glyphs, int code, std::span<const std::uint8_t> rows);

}  // namespace model
