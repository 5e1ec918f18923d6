/*
 * Finds where the glyph cells lie in a sheet and how far it was enlarged. findSheetGrid goes one
 * of three ways: a hint is settled by arithmetic on the sides; sides that are multiples of 8 mean
 * touching cells, with the scale read from the colour runs; other sides start a search. The search
 * reduces the picture to its one-colour columns and rows, lists the grids each direction allows,
 * pairs those that agree, and prefers cells with the fewest colours. No grid, or several equally
 * good, ends in a sentence for the user. The pixels must number width times height, as lookups are
 * not bounds-checked.
 */
#include "formats/sheet_grid.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Bounds both the search and --scale, so a glyph is at most 8 x 64 = 512 picture pixels wide.
constexpr std::uint32_t largestScale = 64;
constexpr std::uint32_t largestCellSide = 4096;

using Lines = std::vector<std::optional<std::uint32_t>>;

std::string sizeText(const Picture& picture) {
    return std::to_string(picture.width) + " x " + std::to_string(picture.height);
}

std::uint32_t pixelAt(const Picture& picture, std::uint32_t x, std::uint32_t y) {
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// The greatest divisor of the lengths of every run of one colour, along the
// rows and down the columns.
std::uint32_t runDivisor(const Picture& picture, bool alongRows) {
    const std::uint32_t lines = alongRows ? picture.height : picture.width;
    const std::uint32_t length = alongRows ? picture.width : picture.height;
    // Zero is the neutral start, since gcd(0, n) is n: the first run sets the divisor. Once it is
    // 1 no run can lower it, and the scan stops.
    std::uint32_t divisor = 0;
    for (std::uint32_t line = 0; line < lines && divisor != 1; ++line) {
        std::uint32_t run = 1;
        // Goes one past the last pixel so that the final run is closed too; the test of at against
        // length comes first and keeps colourAt inside the picture.
        for (std::uint32_t at = 1; at <= length; ++at) {
            const auto colourAt = [&](std::uint32_t i) {
                return alongRows ? pixelAt(picture, i, line) : pixelAt(picture, line, i);
            };
            if (at < length && colourAt(at) == colourAt(at - 1)) {
                ++run;
                continue;
            }
            // Runs of 6, 4 and 2 take the divisor from 6 to 2 and leave it there, so such a line
            // bears scale 2 at most.
            divisor = std::gcd(divisor, run);
            run = 1;
        }
    }
    return divisor;
}

// The largest scale that leaves whole 8 x 8 cells and that every run bears.
std::uint32_t sideBySideScale(const Picture& picture) {
    const std::uint32_t divisor = std::gcd(runDivisor(picture, true), runDivisor(picture, false));
    std::uint32_t best = 1;
    // For a 48 x 48 picture with divisor 4, k = 2 passes, 3 does not divide 4, and 4 would need
    // cells of 32, which do not fill 48; the scale is 2.
    for (std::uint32_t k = 2; k <= std::min(divisor, largestScale); ++k) {
        if (divisor % k == 0 && picture.width % (8 * k) == 0 && picture.height % (8 * k) == 0) best = k;
    }
    return best;
}

// Each column's (or row's) colour where it is all one colour.
Lines lineColours(const Picture& picture, bool columns) {
    const std::uint32_t lines = columns ? picture.width : picture.height;
    const std::uint32_t length = columns ? picture.height : picture.width;
    Lines colours(lines);
    for (std::uint32_t line = 0; line < lines; ++line) {
        const std::uint32_t first = columns ? pixelAt(picture, line, 0) : pixelAt(picture, 0, line);
        bool same = true;
        for (std::uint32_t at = 1; at < length && same; ++at) {
            same = (columns ? pixelAt(picture, line, at) : pixelAt(picture, at, line)) == first;
        }
        // A line of mixed colours keeps its empty optional, which later bars it from any margin or
        // gap.
        if (same) colours[line] = first;
    }
    return colours;
}

// The lines of one colour: where the run of a line's colour ends.
struct FrameLines {
    Lines colours;
    std::vector<std::uint32_t> runEnds;

    // Filled from the last line back, so that each line can copy its neighbour's run end. Lines A,
    // A, mixed, B give ends 2, 2, 2, 4: a mixed line ends at its own index and so covers nothing.
    // colours must stay declared before runEnds, which takes its size from it.
    explicit FrameLines(Lines lines) : colours(std::move(lines)), runEnds(colours.size()) {
        for (std::size_t i = colours.size(); i-- > 0;) {
            const bool continues = i + 1 < colours.size() && colours[i] && colours[i] == colours[i + 1];
            runEnds[i] = !colours[i] ? static_cast<std::uint32_t>(i)
                         : continues ? runEnds[i + 1]
                                     : static_cast<std::uint32_t>(i + 1);
        }
    }

    // Whether the lines from..to are all of one colour, the frame's if it
    // has one yet.
    bool frame(std::uint32_t from, std::uint32_t to, std::optional<std::uint32_t>& colour) const {
        // An empty range, such as a margin or gap of 0, passes and leaves the colour unset. The
        // first range with lines sets it and later ones must match; the stored run ends answer
        // without a scan.
        if (from >= to) return true;
        if (!colours[from] || runEnds[from] < to || (colour && *colour != *colours[from])) return false;
        colour = colours[from];
        return true;
    }
};

// One direction's candidate. frame stays empty where the grid has no margin or gap lines, and then
// agrees with any colour in the other direction.
struct AxisFit {
    GridAxis axis;
    std::uint32_t scale = 1;
    std::optional<std::uint32_t> frame;
};

std::optional<AxisFit> fitAxis(const FrameLines& lines, std::uint32_t scale, GridAxis axis) {
    const std::uint32_t cell = 8 * scale;
    // The pitch must be at least a cell, or this unsigned difference wraps.
    const std::uint32_t gap = axis.pitch - cell;
    AxisFit fit{axis, scale, std::nullopt};
    if (!lines.frame(0, axis.margin, fit.frame)) return std::nullopt;
    for (std::uint32_t i = 0; i + 1 < axis.count; ++i) {
        const std::uint32_t gapStart = axis.margin + i * axis.pitch + cell;
        if (!lines.frame(gapStart, gapStart + gap, fit.frame)) return std::nullopt;
    }
    // The last cell has no gap after it, so one gap is taken off. With margin 1, pitch 9, 16 cells
    // and gap 1 the cells end at 1 + 144 - 1 = 144, and a side of 145 leaves one line of margin.
    const std::uint32_t end = axis.margin + axis.count * axis.pitch - gap;
    if (!lines.frame(end, static_cast<std::uint32_t>(lines.colours.size()), fit.frame)) return std::nullopt;
    return fit;
}

// Every grid of one direction whose gaps and margins are lines of one
// colour: at a scale where the cells fill the side, only that; else gaps and
// margins up to a cell wide, the margins alike.
std::vector<AxisFit> axisFits(const FrameLines& lines) {
    const auto side = static_cast<std::uint32_t>(lines.colours.size());
    std::vector<AxisFit> fits;
    for (std::uint32_t scale = 1; scale <= largestScale && 8 * scale <= side; ++scale) {
        const std::uint32_t cell = 8 * scale;
        if (side % cell == 0) {
            fits.push_back({{0, cell, side / cell}, scale, std::nullopt});
            continue;
        }
        for (std::uint32_t gap = 0; gap <= cell; ++gap) {
            const std::uint32_t pitch = cell + gap;
            // Counts run downwards, so rest only grows and the loop can stop once the two margins
            // would exceed a cell each. A side of 145 at scale 1 and gap 1 starts at 146 / 9 = 16
            // cells with rest 2, a margin of 1.
            for (std::uint32_t count = (side + gap) / pitch; count >= 1; --count) {
                // A single cell has no gap to show, so every gap would repeat the same layout;
                // only gap 0 tries it.
                if (count == 1 && gap > 0) break;
                const std::uint32_t rest = side + gap - count * pitch;
                if (rest > 2 * cell) break;
                // An odd rest cannot be split into two equal margins.
                if (rest % 2 != 0) continue;
                if (std::optional<AxisFit> fit = fitAxis(lines, scale, {rest / 2, pitch, count})) fits.push_back(*fit);
            }
        }
    }
    return fits;
}

// Whether every glyph pixel of every cell is scale x scale picture pixels
// of one colour.
bool blocksAreWhole(const Picture& picture, const SheetGrid& grid) {
    if (grid.scale == 1) return true;
    for (std::uint32_t cellY = 0; cellY < grid.down.count; ++cellY) {
        for (std::uint32_t cellX = 0; cellX < grid.across.count; ++cellX) {
            const std::uint32_t left = grid.across.margin + cellX * grid.across.pitch;
            const std::uint32_t top = grid.down.margin + cellY * grid.down.pitch;
            for (std::uint32_t y = 0; y < 8 * grid.scale; ++y) {
                for (std::uint32_t x = 0; x < 8 * grid.scale; ++x) {
                    // Dividing and multiplying back rounds down to the block's first pixel: at
                    // scale 3, x = 7 is compared with x = 6.
                    const std::uint32_t blockX = left + x / grid.scale * grid.scale;
                    const std::uint32_t blockY = top + y / grid.scale * grid.scale;
                    if (pixelAt(picture, left + x, top + y) != pixelAt(picture, blockX, blockY)) return false;
                }
            }
        }
    }
    return true;
}

std::string sidesProblem(const Picture& picture) {
    return "The picture is " + sizeText(picture) + " pixels; its sides must be multiples of 8.";
}

// How many colours the cells' pixels have, counted up to a few: a grid
// that cuts through the gaps takes their colour into its cells.
std::size_t cellColours(const Picture& picture, const SheetGrid& grid) {
    // A result of 4 means four or more, so grids with many colours tie. The cap also keeps the
    // search through colours short.
    constexpr std::size_t enough = 4;
    std::vector<std::uint32_t> colours;
    const std::uint32_t side = 8 * grid.scale;
    for (std::uint32_t cellY = 0; cellY < grid.down.count; ++cellY) {
        for (std::uint32_t cellX = 0; cellX < grid.across.count; ++cellX) {
            const std::uint32_t left = grid.across.margin + cellX * grid.across.pitch;
            const std::uint32_t top = grid.down.margin + cellY * grid.down.pitch;
            for (std::uint32_t y = top; y < top + side; ++y) {
                for (std::uint32_t x = left; x < left + side; ++x) {
                    const std::uint32_t colour = pixelAt(picture, x, y);
                    if (std::find(colours.begin(), colours.end(), colour) != colours.end()) continue;
                    colours.push_back(colour);
                    if (colours.size() == enough) return enough;
                }
            }
        }
    }
    return colours.size();
}

std::string ambiguity(const Picture& picture) {
    return "The picture is " + sizeText(picture) +
           " pixels, and its cells could lie in more than one way; say how with --cell WxH.";
}

constexpr std::size_t manyGrids = 16;

// The grids whose gaps and margins are one colour, at one scale, with whole
// blocks; at most manyGrids, more being as ambiguous as two.
std::vector<SheetGrid> fittingGrids(const Picture& picture) {
    const std::vector<AxisFit> across = axisFits(FrameLines(lineColours(picture, true)));
    const std::vector<AxisFit> down = axisFits(FrameLines(lineColours(picture, false)));
    std::vector<SheetGrid> grids;
    for (const AxisFit& a : across) {
        for (const AxisFit& d : down) {
            // Both directions must share the scale, as glyph pixels are square, and the frame
            // colour wherever both have one.
            if (a.scale != d.scale || (a.frame && d.frame && *a.frame != *d.frame)) continue;
            const SheetGrid grid{a.axis, d.axis, a.scale};
            if (!blocksAreWhole(picture, grid)) continue;
            grids.push_back(grid);
            if (grids.size() == manyGrids) return grids;
        }
    }
    return grids;
}

// The grid only one way of laying cells fits, with one frame colour; of
// several, the one whose cells hold the fewest colours. A picture of one
// colour shows no cells to tell from a frame.
std::variant<SheetGrid, std::string> foundGrid(const Picture& picture) {
    // A picture without pixels stops here too, so lineColours can read the first pixel of each
    // line.
    if (std::adjacent_find(picture.pixels.begin(), picture.pixels.end(), std::not_equal_to<>()) ==
        picture.pixels.end()) {
        return sidesProblem(picture);
    }
    const std::vector<SheetGrid> grids = fittingGrids(picture);
    if (grids.empty()) return sidesProblem(picture);
    // A full list may have been cut short, so ranking it could miss a better grid.
    if (grids.size() == manyGrids) return ambiguity(picture);
    std::size_t fewest = SIZE_MAX;
    std::vector<const SheetGrid*> best;
    for (const SheetGrid& grid : grids) {
        const std::size_t colours = cellColours(picture, grid);
        // Both tests use the old minimum, which is why it is updated last. Counts 3, 2, 2 put in
        // the first grid, clear it for the second and add the third: two remain, and the answer is
        // ambiguous.
        if (colours < fewest) best.clear();
        if (colours <= fewest) best.push_back(&grid);
        fewest = std::min(fewest, colours);
    }
    if (best.size() > 1) return ambiguity(picture);
    return *best.front();
}

// n cells have n - 1 gaps, so one gap is added to the side before dividing. An odd remainder
// leaves its extra line after the last cell. The pitch must be nonzero and no less than glyphSide,
// which hintedGrid checks first.
GridAxis hintedAxis(std::uint32_t side, std::uint32_t pitch, std::uint32_t glyphSide) {
    const std::uint32_t gap = pitch - glyphSide;
    const std::uint32_t count = (side + gap) / pitch;
    return {(side + gap - count * pitch) / 2, pitch, count};
}

std::variant<SheetGrid, std::string> hintedGrid(const Picture& picture, const GridHint& hint) {
    // Only a scale was given; findSheetGrid comes here with at least one of the two set, so cell
    // is not 0 in the divisions.
    if (hint.cellWidth == 0) {
        const std::uint32_t cell = 8 * hint.scale;
        if (picture.width % cell != 0 || picture.height % cell != 0) {
            return "The picture is " + sizeText(picture) + " pixels, not a whole number of cells of " +
                   std::to_string(cell) + " x " + std::to_string(cell) + " at --scale " + std::to_string(hint.scale) +
                   ".";
        }
        return SheetGrid{{0, cell, picture.width / cell}, {0, cell, picture.height / cell}, hint.scale};
    }
    // Without a scale the smaller side decides: 18x17 gives 17 / 8 = 2, glyphs of 16 with gaps of
    // 2 and 1. A 16x16 cell likewise means scale 2, so a glyph of 8 with a gap of 8 needs --scale
    // 1 as well.
    const std::uint32_t scale = hint.scale != 0 ? hint.scale : std::min(hint.cellWidth, hint.cellHeight) / 8;
    const std::uint32_t glyphSide = 8 * scale;
    const std::string cell = std::to_string(hint.cellWidth) + "x" + std::to_string(hint.cellHeight);
    if (scale == 0 || hint.cellWidth < glyphSide || hint.cellHeight < glyphSide) {
        return "--cell " + cell + " is smaller than a glyph of " + std::to_string(std::max(glyphSide, 8U)) + " x " +
               std::to_string(std::max(glyphSide, 8U)) + " picture pixels.";
    }
    const SheetGrid grid{hintedAxis(picture.width, hint.cellWidth, glyphSide),
                         hintedAxis(picture.height, hint.cellHeight, glyphSide), scale};
    if (grid.across.count == 0 || grid.down.count == 0) {
        return "The picture is " + sizeText(picture) + " pixels, smaller than one cell of --cell " + cell + ".";
    }
    return grid;
}

// from_chars takes no sign or leading space for an unsigned value and reports overflow; comparing
// end with the text's end also rejects trailing characters, as in "16px".
std::optional<std::uint32_t> wholeNumber(std::string_view text, std::uint32_t smallest, std::uint32_t largest) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < smallest ||
        value > largest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::variant<SheetGrid, std::string> findSheetGrid(const Picture& picture, const GridHint& hint) {
    // parseCellSize sets both sides or neither, so the width stands for the pair.
    if (hint.cellWidth != 0 || hint.scale != 0) return hintedGrid(picture, hint);
    if (picture.width % 8 == 0 && picture.height % 8 == 0) {
        const std::uint32_t scale = sideBySideScale(picture);
        return SheetGrid{
            {0, 8 * scale, picture.width / (8 * scale)}, {0, 8 * scale, picture.height / (8 * scale)}, scale};
    }
    return foundGrid(picture);
}

std::optional<GridHint> parseCellSize(std::string_view text) {
    // Only the first cross splits the text; a second one, as in "16x16x2", lands in the height and
    // fails there. The scale is left 0 for hintedGrid to derive.
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint32_t> width = wholeNumber(text.substr(0, cross), 8, largestCellSide);
    const std::optional<std::uint32_t> height = wholeNumber(text.substr(cross + 1), 8, largestCellSide);
    if (!width || !height) return std::nullopt;
    return GridHint{*width, *height, 0};
}

std::optional<std::uint32_t> parseSheetScale(std::string_view text) { return wholeNumber(text, 1, largestScale); }
