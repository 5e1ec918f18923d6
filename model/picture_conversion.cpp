/*
 * Turns a picture into glyphs, a map of codes and colours, and carries the result into a set and a
 * map. convertInMode does the work for one mode: it matches the colours, cuts and plans the cells,
 * finds their glyphs, then fills the map while counting the pixels lost. convertPicture runs it
 * for the mode asked for, or for one mode after another until one loses nothing. The set given is
 * only read until applyConversion, which writes the differences and returns what changed. Sizes
 * and options should have passed the two problem checks first.
 */
#include "model/picture_conversion.h"

#include <algorithm>
#include <set>

#include "model/colour_edits.h"
#include "model/picture_cells.h"
#include "model/picture_glyphs.h"

namespace model {

namespace {

constexpr int extendedBackgroundGlyphs = 64;

std::string sideText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

int codeLimit(ScreenMode mode) {
    return mode == ScreenMode::C64ExtendedBackground ? extendedBackgroundGlyphs : glyphCount;
}

int capacityOf(ScreenMode mode, const ConversionOptions& options) {
    // The codes left from options.at on, capped by options.max. In extended background mode, at 60
    // and max 256 leave min(256, 64 - 60) = 4; at 100 would give a negative number, which becomes
    // 0.
    return std::max(0, std::min(options.max, codeLimit(mode) - options.at));
}

std::vector<Clash> clashesOf(ScreenMode mode, const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                             const Shades& shades, int columns) {
    std::vector<Clash> clashes;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!plans[i].clash) continue;
        Clash clash{static_cast<int>(i) % columns, static_cast<int>(i) / columns, {}};
        std::uint16_t left = cells[i].present;
        // Takes the commonest shade still in left and clears its bit, so counts of 40, 20 and 4
        // come out in that order. The loop ends when left is empty and mostCommonShade returns -1.
        for (int shade = mostCommonShade(cells[i], left); shade >= 0; shade = mostCommonShade(cells[i], left)) {
            clash.colours.push_back(mode == ScreenMode::Plain ? shades.rgb[static_cast<std::size_t>(shade)]
                                                              : static_cast<std::uint32_t>(shade));
            left = static_cast<std::uint16_t>(left & ~(1u << shade));
        }
        clashes.push_back(std::move(clash));
    }
    return clashes;
}

// The cells' codes and colour bytes, and what they lost.
void placeCells(Conversion& conversion, const std::vector<PictureCell>& cells, const std::vector<CellPlan>& plans,
                const std::vector<Pattern>& shown, const std::vector<int>& codes, const std::vector<int>& colourings) {
    const int columns = conversion.map.columns;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellColouring& colouring = plans[i].colourings[static_cast<std::size_t>(colourings[i])];
        const int x = static_cast<int>(i) % columns;
        const int y = static_cast<int>(i) / columns;
        // The background goes in the bits above the six of the glyph code: code 5 on background 2
        // becomes 5 | 128 = 133. This needs codes below 64 wherever the background is not 0, which
        // codeLimit ensures for extended background mode.
        setMapCell(conversion.map, x, y, codes[i] | (colouring.background << 6));
        setMapColour(conversion.map, x, y, colouring.colourByte);
        const int errors = pixelErrors(shown[i], colouring, cells[i]);
        // A cell counts once, however many of its pixels differ.
        conversion.cellsChanged += errors > 0;
        conversion.pixelsChanged += errors;
    }
}

Conversion convertInMode(const Picture& picture, ScreenMode mode, const ConversionOptions& options,
                         const CharacterSet& set) {
    const Shades shades = mode == ScreenMode::Plain ? plainShades(picture) : modeShades(mode);
    const MatchedPicture matched = matchColours(picture, shades);
    const std::vector<PictureCell> cells = pictureCells(matched);
    const ModePlan plan = planCells(mode, cells, shades);
    Conversion conversion;
    conversion.glyphs = set.glyphs;
    conversion.firstCode = options.at;
    conversion.map.mode = mode;
    conversion.map.screen = plan.screen;
    resizeMap(conversion.map, picture.width / 8, picture.height / 8);
    // Shade 0 becomes the paper and shade 1 the ink. They are filled in for every mode, but
    // applyConversion uses them only in Plain.
    conversion.paper = rgb(shades.rgb[0] >> 16, shades.rgb[0] >> 8, shades.rgb[0]);
    conversion.ink = rgb(shades.rgb[1] >> 16, shades.rgb[1] >> 8, shades.rgb[1]);
    conversion.clashes = clashesOf(mode, cells, plan.cells, shades, conversion.map.columns);
    const int capacity = capacityOf(mode, options);
    // These three run parallel to cells: the pattern, the code and the index of the colouring for
    // each cell. Both branches must add one entry per cell, as placeCells reads them by cell
    // index.
    std::vector<Pattern> shown;
    std::vector<int> codes;
    std::vector<int> colourings;
    if (options.keepSet) {
        // glyphsWritten stays 0 on this path, so applyConversion leaves the set's glyphs alone.
        for (const MatchedCell& cell : matchSetGlyphs(cells, plan.cells, set.glyphs, options.at, capacity)) {
            shown.push_back(patternOfGlyph(set.glyphs, cell.code));
            codes.push_back(cell.code);
            colourings.push_back(cell.colouring);
        }
    } else {
        CellGlyphs glyphs = distinctGlyphs(cells, plan.cells, shadeDistances(shades));
        // Merging has to come before the glyphs are written and numbered: it brings their count
        // down to the capacity, so that the codes from options.at on stay within the mode's limit.
        mergeGlyphs(glyphs, capacity, mode == ScreenMode::C64Multicolour);
        for (std::size_t g = 0; g < glyphs.patterns.size(); ++g) {
            putPattern(conversion.glyphs, options.at + static_cast<int>(g), glyphs.patterns[g]);
        }
        conversion.glyphsWritten = static_cast<int>(glyphs.patterns.size());
        for (int glyph : glyphs.glyphOfCell) {
            shown.push_back(glyphs.patterns[static_cast<std::size_t>(glyph)]);
            codes.push_back(options.at + glyph);
        }
        colourings = glyphs.colouringOfCell;
    }
    // Counted before placeCells adds the background bits, so a glyph shown on two backgrounds
    // counts once.
    conversion.glyphsUsed = static_cast<int>(std::set<int>(codes.begin(), codes.end()).size());
    placeCells(conversion, cells, plan.cells, shown, codes, colourings);
    // pixelsChanged is measured against the matched shades, not the picture's own colours, so a
    // loss in the matching itself has to be asked of matched.faithful.
    conversion.lossless = matched.faithful && conversion.clashes.empty() && conversion.pixelsChanged == 0;
    return conversion;
}

}  // namespace

std::optional<std::string> pictureSizeProblem(int width, int height) {
    if (width == screenshotWidth && height == screenshotHeight) return std::nullopt;
    if (width <= 0 || height <= 0 || width % 8 != 0 || height % 8 != 0) {
        return "The picture is " + sideText(width, height) +
               " pixels; its sides must be multiples of 8 (or 384 x 272, a screenshot with its border).";
    }
    if (width / 8 > mapMaxColumns || height / 8 > mapMaxRows) {
        return "The picture is " + sideText(width, height) + " pixels; at most " +
               sideText(mapMaxColumns * 8, mapMaxRows * 8) + " (81 x 51 cells) convert.";
    }
    return std::nullopt;
}

Picture screenOfPicture(const Picture& picture) {
    if (picture.width != screenshotWidth || picture.height != screenshotHeight) return picture;
    Picture screen{320, 200, {}};
    screen.pixels.reserve(320 * 200);
    for (int y = 0; y < screen.height; ++y) {
        // The first row copied starts at pixel 35 * 384 + 32 = 13472 and takes 320 pixels; the 272
        // - 35 rows below leave room for all 200.
        const auto row = picture.pixels.begin() + (screenshotTop + y) * screenshotWidth + screenshotLeft;
        screen.pixels.insert(screen.pixels.end(), row, row + screen.width);
    }
    return screen;
}

std::optional<std::string> conversionOptionsProblem(const ConversionOptions& options) {
    if (options.at < 0 || options.at >= glyphCount) return "--at takes a code from 0 to 255.";
    if (options.max < 1 || options.max > glyphCount) return "--max takes a count from 1 to 256.";
    // Checked only when this mode is asked for by name; the automatic choice passes over it
    // instead.
    if (options.mode == ScreenMode::C64ExtendedBackground && options.at >= extendedBackgroundGlyphs) {
        return "In c64-ecm the glyphs are codes 0-63, so --at must be below 64.";
    }
    return std::nullopt;
}

Conversion convertPicture(const Picture& picture, const ConversionOptions& options, const CharacterSet& set) {
    const Picture screen = screenOfPicture(picture);
    if (options.mode) return convertInMode(screen, *options.mode, options, set);
    std::vector<Conversion> conversions;
    for (int m = 0; m < screenModeCount; ++m) {
        const auto mode = static_cast<ScreenMode>(m);
        // A mode without room for a single glyph is left out, as extended background is when
        // options.at is 64 or more. Checked options leave Plain at least one code, so conversions
        // is not empty when it is indexed below.
        if (capacityOf(mode, options) == 0) continue;
        conversions.push_back(convertInMode(screen, mode, options, set));
        // automaticChoice takes the first lossless conversion, so trying later modes could not
        // alter the result.
        if (conversions.back().lossless) break;
    }
    return std::move(conversions[automaticChoice(conversions)]);
}

std::size_t automaticChoice(const std::vector<Conversion>& conversions) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < conversions.size(); ++i) {
        if (conversions[i].lossless) return i;
        // Strictly fewer, so the earlier mode wins a tie: losses of 12, 5 and 5 give index 1. An
        // empty list also gives 0, which the caller must not use as an index.
        if (conversions[i].pixelsChanged < conversions[best].pixelsChanged) best = i;
    }
    return best;
}

Changed applyConversion(const Conversion& conversion, CharacterSet& set, ScreenMap& map) {
    Changed changed;
    for (int code = conversion.firstCode; code < conversion.firstCode + conversion.glyphsWritten; ++code) {
        for (int r = 0; r < glyphRows; ++r) {
            // Equal rows are passed over, so a glyph is noted as changed only if at least one of
            // its bytes is.
            if (glyphRow(set.glyphs, code, r) == glyphRow(conversion.glyphs, code, r)) continue;
            glyphRow(set.glyphs, code, r) = glyphRow(conversion.glyphs, code, r);
            changed.glyphs.set(static_cast<std::size_t>(code));
        }
    }
    const ScreenMap& made = conversion.map;
    if (made.mode == ScreenMode::Plain && (set.ink != conversion.ink || set.paper != conversion.paper)) {
        set.ink = conversion.ink;
        set.paper = conversion.paper;
        changed.colours = true;
    }
    // The size is set before the cells, since the loop below covers the columns and rows of the
    // new map.
    if (map.columns != made.columns || map.rows != made.rows) changed |= resizeMap(map, made.columns, made.rows);
    for (int x = 0; x < made.columns; ++x) {
        for (int y = 0; y < made.rows; ++y) {
            if (mapCell(map, x, y) != mapCell(made, x, y)) {
                setMapCell(map, x, y, mapCell(made, x, y));
                changed.mapCells = true;
            }
            // In Plain the map's existing colour bytes are kept, not overwritten with those of the
            // conversion.
            if (made.mode != ScreenMode::Plain) changed |= paintMapColour(map, x, y, mapColour(made, x, y));
        }
    }
    changed |= setScreenMode(map, made.mode);
    // The mode test in the condition skips the whole loop in Plain, so the map's screen colours
    // stay as they were.
    for (int c = 0; c < screenColourCount && made.mode != ScreenMode::Plain; ++c) {
        const auto which = static_cast<ScreenColour>(c);
        if (which != ScreenColour::Border) changed |= setScreenColour(map, which, screenColour(made.screen, which));
    }
    return changed;
}

}  // namespace model
