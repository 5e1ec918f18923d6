#pragma once

// The glyphs of a picture's cells: each cell's pattern in the colours it is
// given, identical patterns stored once, the most alike merged until they
// fit, or each cell matched to the best glyph of a set that stays as it is.

#include <cstdint>
#include <vector>

#include "model/character_set.h"
#include "model/picture_cells.h"

namespace model {

// A glyph's 64 pixels: row 0 in the top byte, a row's left pixel its top bit.
using Pattern = std::uint64_t;
Pattern patternOfGlyph(const GlyphBytes& glyphs, int code);
void putPattern(GlyphBytes& glyphs, int code, Pattern pattern);

// The pattern that draws the cell closest in the colouring.
Pattern patternOf(const PictureCell& cell, const CellColouring& colouring, const ShadeDistances& distances);
// The shade the colouring draws pixel (row * 8 + column) of the pattern in.
int shadeAt(Pattern pattern, const CellColouring& colouring, int pixel);
int pixelErrors(Pattern pattern, const CellColouring& colouring, const PictureCell& cell);

// Per cell its colouring and glyph number into patterns, numbered in the
// order the cells first use them, the top row first.
struct CellGlyphs {
    std::vector<Pattern> patterns;
    std::vector<int> glyphOfCell;
    std::vector<int> colouringOfCell;
};
// A cell that clashes takes the colouring that draws it best; any other
// one whose pattern another cell already has, so that one glyph serves both.
CellGlyphs distinctGlyphs(const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                          const ShadeDistances& distances);
// Merges the two most alike glyphs (fewest pixels, or with pairs bit pairs,
// apart), the less used one taking the other's pattern, until at most
// capacity are left.
void mergeGlyphs(CellGlyphs& glyphs, int capacity, bool pairs);

// Per cell the code among first..first+count-1 of the glyphs, and the
// colouring, that draw it with the fewest pixels wrong.
struct MatchedCell {
    int code = 0;
    int colouring = 0;
};
std::vector<MatchedCell> matchSetGlyphs(const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                                        const GlyphBytes& glyphs, int first, int count);

}  // namespace model
