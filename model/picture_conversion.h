#pragma once

// A picture made into characters: a glyph per distinct cell, a screen map of
// their codes, the cells' colour bytes and the screen's colours in a screen
// mode, so that drawing the screen gives the picture back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/changed.h"
#include "model/character_set.h"
#include "model/picture_palette.h"
#include "model/screen_map.h"

namespace model {

// An emulator's screenshot of a C64 screen with its default border, and the
// screen inside it.
constexpr int screenshotWidth = 384;
constexpr int screenshotHeight = 272;
constexpr int screenshotLeft = 32;
constexpr int screenshotTop = 35;

// Nothing for a picture of a size that converts, else what is wrong with it.
std::optional<std::string> pictureSizeProblem(int width, int height);
// The screen inside a screenshot; any other picture as it is.
Picture screenOfPicture(const Picture& picture);

struct ConversionOptions {
    // Nothing for the first mode, in the order of ScreenMode, that holds
    // the picture without loss.
    std::optional<ScreenMode> mode;
    int at = 0;
    int max = glyphCount;
    // Each cell takes the best glyph of the set, which stays as it is.
    bool keepSet = false;
};
// Nothing for options that suit the mode, else what is wrong with them.
std::optional<std::string> conversionOptionsProblem(const ConversionOptions& options);

// A cell with more colours than its mode allows: its colours as the mode
// numbers them (for Plain as 0xRRGGBB), the most used first.
struct Clash {
    int column = 0;
    int row = 0;
    std::vector<std::uint32_t> colours;
};

struct Conversion {
    ScreenMap map;
    GlyphBytes glyphs{};
    // Plain's paper and ink: the picture's two colours.
    Colour ink = rgb(255, 255, 255);
    Colour paper = rgb(0, 0, 0);
    int firstCode = 0;
    int glyphsUsed = 0;     // the distinct codes the map uses
    int glyphsWritten = 0;  // codes firstCode.. hold the picture's glyphs; 0 when the set is kept
    std::vector<Clash> clashes;
    int cellsChanged = 0;
    std::int64_t pixelsChanged = 0;
    // Every pixel comes back, in the mode's palette.
    bool lossless = false;
};

// The picture is of a size that converts (see pictureSizeProblem) and the
// options suit it. set gives the glyphs the conversion leaves and, with
// keepSet, those the cells are matched to.
Conversion convertPicture(const Picture& picture, const ConversionOptions& options, const CharacterSet& set);

// Of conversions in the order of the modes, the one auto takes: the first
// without loss, else the one that loses the fewest pixels.
std::size_t automaticChoice(const std::vector<Conversion>& conversions);

// Puts the conversion into the set and the map: its glyphs, the map's
// codes, size, colour bytes (not in Plain, which shows none), mode and
// screen colours, in Plain the set's ink and paper; the border stays.
Changed applyConversion(const Conversion& conversion, CharacterSet& set, ScreenMap& map);

}  // namespace model
