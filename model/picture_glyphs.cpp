/*
 * Handles glyphs as 64-bit patterns, one bit per pixel with the top left pixel highest, so that
 * comparing two glyphs takes a few bit operations. For a new set, distinctGlyphs gives each cell a
 * pattern and a colouring, sharing patterns where it can, and mergeGlyphs then joins the closest
 * ones until they fit. For a set that is kept, matchSetGlyphs looks for the best existing glyph
 * instead. In paired colourings two neighbouring bits form one value from 0 to 3, the left bit
 * counting 2, and both pixels show that value's shade.
 */
#include "model/picture_glyphs.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace model {

namespace {

constexpr Pattern highPixels = 0xAAAAAAAAAAAAAAAAull;
constexpr Pattern lowPixels = 0x5555555555555555ull;

// std::popcount is a library call where the build may not assume the
// processor's instruction; merging counts bits some ten million times.
int bitCount(Pattern bits) {
    // Counts within ever wider fields: first per two bits (11 becomes 11 - 01 = 10, which is two),
    // then per four, then per byte.
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    // The multiplication adds all eight byte counts into the top byte; their sum is at most 64, so
    // it fits.
    return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
}

Pattern pixelBit(int pixel) { return Pattern{1} << (63 - pixel); }

int patternValue(Pattern pattern, int pixel, bool pairs) {
    if (!pairs) return (pattern & pixelBit(pixel)) ? 1 : 0;
    // Either pixel of a pair leads to the same value: for pixel 5 the pair is 4 and 5, and bits 1
    // and 0 there give 2.
    const int left = pixel & ~1;
    return ((pattern & pixelBit(left)) ? 2 : 0) | ((pattern & pixelBit(left + 1)) ? 1 : 0);
}

int patternDistance(Pattern a, Pattern b, bool pairs) {
    const Pattern differ = a ^ b;
    if (!pairs) return bitCount(differ);
    // Folds each pair's left bit onto its right one, so a pair counts once whether one or both
    // bits differ: 01 against 10 gives 1, not 2. The mask drops what the shift brings in from the
    // neighbouring pair.
    return bitCount((differ | (differ >> 1)) & lowPixels);
}

struct Neighbour {
    int glyph = -1;
    int distance = std::numeric_limits<int>::max();
};

Neighbour nearestOf(const std::vector<Pattern>& patterns, const std::vector<bool>& alive, int glyph, bool pairs) {
    Neighbour nearest;
    for (std::size_t other = 0; other < patterns.size(); ++other) {
        if (!alive[other] || static_cast<int>(other) == glyph) continue;
        const int distance = patternDistance(patterns[static_cast<std::size_t>(glyph)], patterns[other], pairs);
        // Strictly less, so the lowest index wins among equals. With no other glyph alive the
        // result keeps glyph -1.
        if (distance < nearest.distance) nearest = {static_cast<int>(other), distance};
    }
    return nearest;
}

// The glyphs that are left, numbered again in the order of first use.
void renumber(CellGlyphs& glyphs, const std::vector<int>& survivor) {
    std::vector<int> number(glyphs.patterns.size(), -1);
    std::vector<Pattern> patterns;
    for (int& glyph : glyphs.glyphOfCell) {
        // A survivor may itself have been merged later, so the chain is followed to its end: with
        // 7 merged into 4 and 4 into 2, a cell of glyph 7 ends at 2. A glyph that is left points
        // to itself.
        int kept = glyph;
        while (survivor[static_cast<std::size_t>(kept)] != kept) kept = survivor[static_cast<std::size_t>(kept)];
        if (number[static_cast<std::size_t>(kept)] < 0) {
            number[static_cast<std::size_t>(kept)] = static_cast<int>(patterns.size());
            patterns.push_back(glyphs.patterns[static_cast<std::size_t>(kept)]);
        }
        glyph = number[static_cast<std::size_t>(kept)];
    }
    glyphs.patterns = std::move(patterns);
}

// Pixels of the cell drawn in each of the colouring's shades.
std::array<Pattern, 4> shadeMasks(const PictureCell& cell, const CellColouring& colouring) {
    std::array<Pattern, 4> masks{};
    for (int p = 0; p < 64; ++p) {
        for (std::size_t v = 0; v < 4; ++v) {
            // A shade the colouring holds twice sets its pixels in both masks, while a pixel whose
            // shade it lacks is in none and can never match.
            if (colouring.shades[v] == cell.shades[static_cast<std::size_t>(p)]) masks[v] |= pixelBit(p);
        }
    }
    return masks;
}

// Gives 64 less what pixelErrors would count, but from whole masks instead of pixel by pixel,
// because matchSetGlyphs asks it for every glyph with every colouring of each cell.
int matchingPixels(Pattern glyph, const std::array<Pattern, 4>& masks, bool pairs) {
    if (!pairs) return bitCount(~glyph & masks[0]) + bitCount(glyph & masks[1]);
    const Pattern high = glyph & highPixels;
    const Pattern low = glyph & lowPixels;
    // Copies each pair's bit onto both of its pixels, so that the masks, which hold single pixels,
    // can be compared directly.
    const Pattern highSpread = high | (high >> 1);
    const Pattern lowSpread = low | (low << 1);
    return bitCount(~highSpread & ~lowSpread & masks[0]) + bitCount(~highSpread & lowSpread & masks[1]) +
           bitCount(highSpread & ~lowSpread & masks[2]) + bitCount(highSpread & lowSpread & masks[3]);
}

}  // namespace

Pattern patternOfGlyph(const GlyphBytes& glyphs, int code) {
    Pattern pattern = 0;
    for (int r = 0; r < glyphRows; ++r) pattern = (pattern << 8) | glyphRow(glyphs, code, r);
    return pattern;
}

void putPattern(GlyphBytes& glyphs, int code, Pattern pattern) {
    // Row 0 is the top byte, shifted down by 56, and row 7 the lowest, matching the order in
    // patternOfGlyph.
    for (int r = 0; r < glyphRows; ++r) glyphRow(glyphs, code, r) = static_cast<std::uint8_t>(pattern >> (56 - 8 * r));
}

Pattern patternOf(const PictureCell& cell, const CellColouring& colouring, const ShadeDistances& distances) {
    const auto distance = [&](int value, int pixel) {
        return distances[colouring.shades[static_cast<std::size_t>(value)]]
                        [cell.shades[static_cast<std::size_t>(pixel)]];
    };
    Pattern pattern = 0;
    for (int p = 0; p < 64; p += colouring.pairs ? 2 : 1) {
        if (!colouring.pairs) {
            // A pixel equally far from both shades stays paper.
            if (distance(1, p) < distance(0, p)) pattern |= pixelBit(p);
            continue;
        }
        int best = 0;
        for (int v = 1; v < 4; ++v) {
            // One value has to serve both pixels, so their distances are added; the lower value
            // wins a tie.
            if (distance(v, p) + distance(v, p + 1) < distance(best, p) + distance(best, p + 1)) best = v;
        }
        if (best & 2) pattern |= pixelBit(p);
        if (best & 1) pattern |= pixelBit(p + 1);
    }
    return pattern;
}

int shadeAt(Pattern pattern, const CellColouring& colouring, int pixel) {
    return colouring.shades[static_cast<std::size_t>(patternValue(pattern, pixel, colouring.pairs))];
}

int pixelErrors(Pattern pattern, const CellColouring& colouring, const PictureCell& cell) {
    int errors = 0;
    for (int p = 0; p < 64; ++p) errors += shadeAt(pattern, colouring, p) != cell.shades[static_cast<std::size_t>(p)];
    return errors;
}

CellGlyphs distinctGlyphs(const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                          const ShadeDistances& distances) {
    CellGlyphs glyphs;
    std::unordered_map<Pattern, int> known;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPlan& plan = plans[i];
        int chosen = 0;
        Pattern chosenPattern = patternOf(cells[i], plan.colourings[0], distances);
        // A clashing cell tries all its colourings for the fewest wrong pixels. Any other cell
        // stops at the first colouring whose pattern an earlier cell already uses, which saves a
        // glyph, and keeps colouring 0 if there is none. The outcome thus depends on the order of
        // the cells.
        int fewest = plan.clash ? pixelErrors(chosenPattern, plan.colourings[0], cells[i]) : 0;
        for (int k = 1; k < plan.count && (plan.clash || !known.contains(chosenPattern)); ++k) {
            const CellColouring& colouring = plan.colourings[static_cast<std::size_t>(k)];
            const Pattern pattern = patternOf(cells[i], colouring, distances);
            const bool better =
                plan.clash ? pixelErrors(pattern, colouring, cells[i]) < fewest : known.contains(pattern);
            if (!better) continue;
            chosen = k;
            chosenPattern = pattern;
            if (plan.clash) fewest = pixelErrors(pattern, colouring, cells[i]);
        }
        // The size is read before the pattern is added, so it is the index the new pattern is
        // about to get.
        const auto [found, added] = known.try_emplace(chosenPattern, static_cast<int>(glyphs.patterns.size()));
        if (added) glyphs.patterns.push_back(chosenPattern);
        glyphs.glyphOfCell.push_back(found->second);
        glyphs.colouringOfCell.push_back(chosen);
    }
    return glyphs;
}

// Cells keep their colourings and the surviving patterns are not altered; what a merge costs shows
// up later in pixelErrors. At least one glyph is kept even for a capacity of 0.
void mergeGlyphs(CellGlyphs& glyphs, int capacity, bool pairs) {
    const std::size_t count = glyphs.patterns.size();
    if (count <= static_cast<std::size_t>(std::max(capacity, 1))) return;
    std::vector<int> uses(count, 0);
    for (int glyph : glyphs.glyphOfCell) ++uses[static_cast<std::size_t>(glyph)];
    std::vector<bool> alive(count, true);
    std::vector<int> survivor(count);
    std::vector<Neighbour> nearest(count);
    for (std::size_t g = 0; g < count; ++g) {
        survivor[g] = static_cast<int>(g);
        nearest[g] = nearestOf(glyphs.patterns, alive, static_cast<int>(g), pairs);
    }
    for (std::size_t left = count; left > static_cast<std::size_t>(std::max(capacity, 1)); --left) {
        std::size_t closest = 0;
        while (!alive[closest]) ++closest;
        for (std::size_t g = closest + 1; g < count; ++g) {
            if (alive[g] && nearest[g].distance < nearest[closest].distance) closest = g;
        }
        // The loop runs only while two or more glyphs are alive, so this is a real index and not
        // -1.
        const auto other = static_cast<std::size_t>(nearest[closest].glyph);
        // The glyph with more uses survives, or the lower index when they are equal. It takes over
        // the other's uses: 5 and 3 make 8, which weighs in later merges.
        const bool keepOther = uses[other] > uses[closest] || (uses[other] == uses[closest] && other < closest);
        const std::size_t kept = keepOther ? other : closest;
        const std::size_t dropped = keepOther ? closest : other;
        uses[kept] += uses[dropped];
        alive[dropped] = false;
        survivor[dropped] = static_cast<int>(kept);
        for (std::size_t g = 0; g < count; ++g) {
            // Patterns stay the same in a merge, so an entry whose nearest glyph is still alive
            // remains right and needs no new search.
            if (alive[g] && (nearest[g].glyph == static_cast<int>(dropped) || g == kept)) {
                nearest[g] = nearestOf(glyphs.patterns, alive, static_cast<int>(g), pairs);
            }
        }
    }
    renumber(glyphs, survivor);
}

std::vector<MatchedCell> matchSetGlyphs(const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                                        const GlyphBytes& glyphs, int first, int count) {
    std::vector<Pattern> patterns;
    // The range must lie within the set; capacityOf sees to that for the call in convertInMode.
    for (int code = first; code < first + count; ++code) patterns.push_back(patternOfGlyph(glyphs, code));
    std::vector<MatchedCell> matched;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        MatchedCell best{first, 0};
        // Starts below 0 so that even a glyph matching no pixel is taken over none. Later ties
        // change nothing: the earlier colouring stays, and within it the lower code.
        int mostMatching = -1;
        for (int k = 0; k < plans[i].count; ++k) {
            const CellColouring& colouring = plans[i].colourings[static_cast<std::size_t>(k)];
            const std::array<Pattern, 4> masks = shadeMasks(cells[i], colouring);
            for (std::size_t g = 0; g < patterns.size(); ++g) {
                const int matching = matchingPixels(patterns[g], masks, colouring.pairs);
                if (matching > mostMatching) {
                    mostMatching = matching;
                    best = {first + static_cast<int>(g), k};
                }
            }
        }
        matched.push_back(best);
    }
    return matched;
}

}  // namespace model
