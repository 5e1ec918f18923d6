#pragma once

// The cells of a picture matched to a palette, and for a screen mode the
// colours each cell may be drawn in: the screen's colours, chosen so that
// the fewest cells clash, and per cell its colourings to choose from.

#include <array>
#include <cstdint>
#include <vector>

#include "model/colour_screen.h"
#include "model/picture_palette.h"

namespace model {

struct PictureCell {
    std::array<std::uint8_t, 64> shades{};  // row by row
    std::array<int, shadeCount> counts{};
    std::uint16_t present = 0;
    // Every two pixels side by side alike, as a multicolour cell draws them.
    bool pairedPixels = true;
};
// Row by row, top row first.
std::vector<PictureCell> pictureCells(const MatchedPicture& picture);

// How a cell draws a glyph: the shade of each pattern value (paper and ink,
// or in pairs the four of a multicolour cell), the cell's colour byte and,
// in extended background mode, the background its code chooses.
struct CellColouring {
    std::array<std::uint8_t, 4> shades{};
    bool pairs = false;
    std::uint8_t colourByte = 0;
    int background = 0;
};

// A clashing cell has more colours than its mode allows; its colourings
// are then the nearest legal ones.
struct CellPlan {
    std::array<CellColouring, 4> colourings{};
    int count = 0;
    bool clash = false;
};
void addColouring(CellPlan& plan, const CellColouring& colouring);

struct ModePlan {
    ScreenColours screen;
    std::vector<CellPlan> cells;
};
ModePlan planCells(ScreenMode mode, const std::vector<PictureCell>& cells, const Shades& shades);

// The shades in use, the most common first.
std::vector<int> shadesByUse(const std::vector<PictureCell>& cells, const Shades& shades);
// The most common shade of the cell among allowed, or -1.
int mostCommonShade(const PictureCell& cell, std::uint16_t allowed);

}  // namespace model
