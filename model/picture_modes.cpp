/*
 * Works out which colours each cell of a picture can be drawn in, for five screen modes. Where a
 * mode has colours that the whole screen shares, those are picked first, by counting the cells
 * that a choice would serve or leave clashing. Each cell then gets a plan: one or more candidate
 * colourings, and a clash flag when the mode's limits cannot hold the cell. Sets of shades travel
 * as 16-bit masks, bit n for shade n, so the fitting tests are mask arithmetic. The planners keep
 * no state between calls, and a returned plan has one entry per cell in the order of the input.
 */
#include "model/picture_modes.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>

namespace model {

namespace {

constexpr std::uint16_t allShades = 0xFFFF;
// The colours 0-7, all that a multicolour screen's cells can be given.
constexpr std::uint16_t lowEight = 0x00FF;

// The shade must be 0 to 15. The -1 that stands for no shade has to be replaced before it gets
// here, since a shift by a negative count is undefined.
std::uint16_t bit(int shade) { return static_cast<std::uint16_t>(1u << shade); }

std::uint8_t byteOf(int value) { return static_cast<std::uint8_t>(value); }

// The four entries run paper, ink, paper, ink, so the lowest bit of an entry's number alone tells
// paper from ink. In pairsColouring the four entries have four separate roles.
CellColouring twoColours(int paper, int ink, std::uint8_t colourByte, int background = 0) {
    return {{byteOf(paper), byteOf(ink), byteOf(paper), byteOf(ink)}, false, colourByte, background};
}

// The cells that differ in what decides a clash, each with how many there
// are, so that trying every choice of screen colours stays cheap.
std::map<std::uint32_t, int> cellKinds(const std::vector<PictureCell>& cells) {
    std::map<std::uint32_t, int> kinds;
    // Bit 16 lies just above the shade mask and keeps cells with paired pixels apart from others
    // of the same shades: shades 0 and 6 give 0x0041, or 0x10041 when paired.
    for (const PictureCell& cell : cells) ++kinds[cell.present | (cell.pairedPixels ? 0x10000u : 0u)];
    return kinds;
}

// True when at most one shade is left besides the background and the ink may have it. With
// background 0 and inks 0-7, shades {0, 6} leave 0x0040 and fit, while {0, 14} leave 0x4000 and do
// not.
bool fitsHires(std::uint16_t present, int background, std::uint16_t inkAllowed) {
    const std::uint16_t others = present & ~bit(background);
    return others == 0 || (std::has_single_bit(others) && (others & inkAllowed));
}

CellColouring hiresColouring(const PictureCell& cell, int background, std::uint16_t inkAllowed, const Shades& shades) {
    int ink = mostCommonShade(cell, ~bit(background));
    // A cell of nothing but background has no other shade, so the ink falls back to the
    // background. If that is not an allowed ink, the next line swaps it for the nearest one that
    // is.
    if (ink < 0) ink = background;
    if (!(inkAllowed & bit(ink))) ink = nearestShade(shades, ink, inkAllowed);
    return twoColours(background, ink, byteOf(ink));
}

bool extraFits(std::uint16_t extra) { return extra == 0 || (std::has_single_bit(extra) && (extra & lowEight)); }

// Needs paired pixels, and besides the three shared colours at most one shade, from 0-7. With 0, 1
// and 2 shared, kind 0x1000F leaves only shade 3 and fits; 0x1010F leaves 3 and 8 and does not.
bool fitsPairs(std::uint32_t kind, std::uint16_t shared) {
    return (kind & 0x10000u) && extraFits(static_cast<std::uint16_t>(kind) & ~shared);
}

struct MulticolourChoice {
    int background = 0;
    int multicolour1 = 0;
    int multicolour2 = 0;
};

// Every background and pair of multicolours, the most used colours first,
// keeping the first with the fewest clashes.
MulticolourChoice chooseMulticolours(const std::vector<PictureCell>& cells, const Shades& shades) {
    const std::vector<int> order = shadesByUse(cells, shades);
    const std::map<std::uint32_t, int> kinds = cellKinds(cells);
    MulticolourChoice best;
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t b = 0; b < order.size(); ++b) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The two multicolours are interchangeable for the clash count, so j starts after i
            // and each pair is tried once. Sixteen shades give 16 * 105 = 1680 choices, each
            // checked against the kinds and not against every cell. With fewer than three shades
            // nothing is tried and the choice stays all zeros.
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                if (i == b || j == b) continue;
                const std::uint16_t shared = bit(order[b]) | bit(order[i]) | bit(order[j]);
                int clashes = 0;
                for (const auto& [kind, count] : kinds) {
                    // A multicolour screen still lets single cells be drawn in plain two-colour
                    // pixels, so a kind clashes only if it fits neither way.
                    if (!fitsPairs(kind, shared) && !fitsHires(static_cast<std::uint16_t>(kind), order[b], lowEight)) {
                        clashes += count;
                    }
                }
                if (clashes < fewest) {
                    fewest = clashes;
                    best = {order[b], order[i], order[j]};
                }
            }
        }
    }
    return best;
}

CellColouring pairsColouring(const PictureCell& cell, const MulticolourChoice& choice, const Shades& shades) {
    const std::uint16_t shared = bit(choice.background) | bit(choice.multicolour1) | bit(choice.multicolour2);
    // The ink is the cell's own fourth colour, so it is looked for outside the three shared ones.
    // If they cover the cell, no pixel needs it and 0 will do.
    int ink = mostCommonShade(cell, ~shared);
    if (ink < 0) ink = 0;
    if (!(bit(ink) & lowEight)) ink = nearestShade(shades, ink, lowEight);
    // The entries stand in the order of the C64's bit pairs 00, 01, 10 and 11. Bit 3 of the colour
    // byte turns multicolour on for the cell, which leaves three bits for the ink: ink 2 gives
    // byte 10. This is why inks here stop at 7, and why hiresColouring with lowEight leaves that
    // bit clear.
    return {{byteOf(choice.background), byteOf(choice.multicolour1), byteOf(choice.multicolour2), byteOf(ink)},
            true,
            byteOf(8 | ink),
            0};
}

// Backgrounds one at a time, each the colour that the most two-coloured
// cells still without one of theirs hold; the most used colour on a tie.
std::array<int, 4> chooseBackgrounds(const std::vector<PictureCell>& cells, const Shades& shades) {
    const std::vector<int> order = shadesByUse(cells, shades);
    std::array<int, 4> chosen{};
    std::uint16_t taken = 0;
    for (std::size_t n = 0; n < chosen.size() && n < order.size(); ++n) {
        int best = -1;
        int bestCover = -1;
        for (int shade : order) {
            if (taken & bit(shade)) continue;
            int cover = 0;
            for (const PictureCell& cell : cells) {
                // Only cells of exactly two shades count: a cell of one shade can be drawn as ink
                // on any background, and one of three or more clashes whatever is chosen.
                if (std::popcount(cell.present) == 2 && (cell.present & bit(shade)) && !(cell.present & taken)) ++cover;
            }
            // Starting from -1 lets a shade that covers no cell win, so best is a real shade
            // whenever an untaken one is left. With five cells of {0, 6} and four of {1, 6}, shade
            // 6 covers all nine, and the other three places go to the most used shades left.
            if (cover > bestCover) {
                best = shade;
                bestCover = cover;
            }
        }
        chosen[n] = best;
        taken |= bit(best);
    }
    // With fewer than four shades in the order, the places left over stay 0.
    return chosen;
}

int backgroundNumber(const std::array<int, 4>& backgrounds, int shade) {
    const auto found = std::find(backgrounds.begin(), backgrounds.end(), shade);
    return found == backgrounds.end() ? -1 : static_cast<int>(found - backgrounds.begin());
}

CellPlan extendedBackgroundCell(const PictureCell& cell, const std::array<int, 4>& backgrounds) {
    CellPlan plan;
    const int first = mostCommonShade(cell, allShades);
    const int second = mostCommonShade(cell, ~bit(first));
    const int count = std::popcount(cell.present);
    if (count == 1) {
        // A one-colour cell is drawn with its shade as the ink, so when that shade is no
        // background, number 0 serves as well as another.
        const int number = std::max(0, backgroundNumber(backgrounds, first));
        addColouring(plan, twoColours(backgrounds[static_cast<std::size_t>(number)], first, byteOf(first), number));
        return plan;
    }
    if (count == 2) {
        // Either shade may be the paper if it is one of the backgrounds. When both are, both
        // colourings are kept, which leaves the later glyph step a choice between a pattern and
        // its inverse.
        for (const auto& [paper, ink] : {std::pair{first, second}, std::pair{second, first}}) {
            const int number = backgroundNumber(backgrounds, paper);
            if (number >= 0) addColouring(plan, twoColours(paper, ink, byteOf(ink), number));
        }
        if (plan.count > 0) return plan;
    }
    // Reached with three or more shades, or with two of which neither is a background. Each
    // background is offered with the cell's commonest other shade as ink.
    plan.clash = true;
    for (int number = 0; number < 4; ++number) {
        const int paper = backgrounds[static_cast<std::size_t>(number)];
        int ink = mostCommonShade(cell, ~bit(paper));
        if (ink < 0) ink = paper;
        addColouring(plan, twoColours(paper, ink, byteOf(ink), number));
    }
    return plan;
}

bool zxBrightShade(int shade) { return shade >= 8; }

// Black is the same in both halves of the Spectrum's palette.
bool zxTogether(int a, int b) { return a == 0 || b == 0 || zxBrightShade(a) == zxBrightShade(b); }

// The bright half is shades 8-15 plus black, which is bit 0; hence 0xFF01.
std::uint16_t zxHalfOf(int shade) { return zxBrightShade(shade) ? 0xFF01 : lowEight; }

// Ink goes in bits 0-2, paper in bits 3-5 and brightness in bit 6, one bit for both colours. Paper
// 0 with ink 10 gives 2 | 0 | 0x40 = 0x42; black loses nothing by the bright bit.
CellColouring zxColouring(int paper, int ink) {
    const bool bright = zxBrightShade(paper) || zxBrightShade(ink);
    const int attribute = (ink & 7) | ((paper & 7) << 3) | (bright ? 0x40 : 0);
    return twoColours(paper, ink, byteOf(attribute));
}

CellPlan zxCell(const PictureCell& cell, const Shades& shades) {
    CellPlan plan;
    const int first = mostCommonShade(cell, allShades);
    int second = mostCommonShade(cell, ~bit(first));
    if (second < 0) {
        addColouring(plan, zxColouring(first, first));
        return plan;
    }
    // Two shades clash as well when one is normal and the other bright, since the cell has a
    // single bright bit.
    plan.clash = std::popcount(cell.present) > 2 || !zxTogether(first, second);
    if (!plan.clash) {
        addColouring(plan, zxColouring(first, second));
        addColouring(plan, zxColouring(second, first));
        return plan;
    }
    // Each of the two commonest shades in turn keeps its colour while the other moves to the
    // nearest one in its half, and both are offered as paper and as ink. Black never reaches
    // zxHalfOf here, because it goes together with either half.
    const int secondNear = zxTogether(first, second) ? second : nearestShade(shades, second, zxHalfOf(first));
    const int firstNear = zxTogether(first, second) ? first : nearestShade(shades, first, zxHalfOf(second));
    addColouring(plan, zxColouring(first, secondNear));
    addColouring(plan, zxColouring(secondNear, first));
    addColouring(plan, zxColouring(second, firstNear));
    addColouring(plan, zxColouring(firstNear, second));
    return plan;
}

}  // namespace

ModePlan planPlain(const std::vector<PictureCell>& cells) {
    ModePlan plan;
    for (const PictureCell& cell : cells) {
        CellPlan cellPlan;
        // Shade 0 is paper and shade 1 is ink; any higher bit is a colour that cannot be shown. A
        // mask of 0x0003 fits, 0x0005 clashes.
        cellPlan.clash = (cell.present & ~3u) != 0;
        addColouring(cellPlan, twoColours(0, 1, 0));
        plan.cells.push_back(cellPlan);
    }
    return plan;
}

ModePlan planHires(const std::vector<PictureCell>& cells, const Shades& shades) {
    const std::vector<int> order = shadesByUse(cells, shades);
    const std::map<std::uint32_t, int> kinds = cellKinds(cells);
    int background = order.front();
    int fewest = std::numeric_limits<int>::max();
    for (int shade : order) {
        int clashes = 0;
        for (const auto& [kind, count] : kinds) {
            if (!fitsHires(static_cast<std::uint16_t>(kind), shade, allShades)) clashes += count;
        }
        // The strict comparison keeps the earlier shade on a tie, which is the more used one.
        if (clashes < fewest) {
            fewest = clashes;
            background = shade;
        }
    }
    ModePlan plan;
    plan.screen.backgrounds[0] = byteOf(background);
    for (const PictureCell& cell : cells) {
        CellPlan cellPlan;
        cellPlan.clash = !fitsHires(cell.present, background, allShades);
        addColouring(cellPlan, hiresColouring(cell, background, allShades, shades));
        plan.cells.push_back(cellPlan);
    }
    return plan;
}

ModePlan planMulticolour(const std::vector<PictureCell>& cells, const Shades& shades) {
    const MulticolourChoice choice = chooseMulticolours(cells, shades);
    ModePlan plan;
    plan.screen.backgrounds[0] = byteOf(choice.background);
    plan.screen.multicolour1 = byteOf(choice.multicolour1);
    plan.screen.multicolour2 = byteOf(choice.multicolour2);
    const std::uint16_t shared = bit(choice.background) | bit(choice.multicolour1) | bit(choice.multicolour2);
    for (const PictureCell& cell : cells) {
        CellPlan cellPlan;
        // Must be built just as cellKinds builds its keys, so that a cell is judged here as it was
        // when the shared colours were chosen.
        const std::uint32_t kind = cell.present | (cell.pairedPixels ? 0x10000u : 0u);
        if (fitsPairs(kind, shared)) {
            addColouring(cellPlan, pairsColouring(cell, choice, shades));
        } else if (fitsHires(cell.present, choice.background, lowEight)) {
            addColouring(cellPlan, hiresColouring(cell, choice.background, lowEight, shades));
        } else {
            // Neither way holds the cell, so both are offered: pairs with more colours but half
            // the width, and single pixels with two colours.
            cellPlan.clash = true;
            addColouring(cellPlan, pairsColouring(cell, choice, shades));
            addColouring(cellPlan, hiresColouring(cell, choice.background, lowEight, shades));
        }
        plan.cells.push_back(cellPlan);
    }
    return plan;
}

ModePlan planExtendedBackground(const std::vector<PictureCell>& cells, const Shades& shades) {
    const std::array<int, 4> backgrounds = chooseBackgrounds(cells, shades);
    ModePlan plan;
    // The positions must match those in chosen, as the colourings refer to a background by its
    // index.
    for (std::size_t i = 0; i < backgrounds.size(); ++i) plan.screen.backgrounds[i] = byteOf(backgrounds[i]);
    for (const PictureCell& cell : cells) plan.cells.push_back(extendedBackgroundCell(cell, backgrounds));
    return plan;
}

ModePlan planZx(const std::vector<PictureCell>& cells, const Shades& shades) {
    ModePlan plan;
    for (const PictureCell& cell : cells) plan.cells.push_back(zxCell(cell, shades));
    return plan;
}

}  // namespace model
