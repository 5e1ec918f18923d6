#pragma once

// Where the glyph cells of a picture sheet lie: each glyph pixel k x k
// picture pixels, the cells side by side or with a regular gap between
// them and a margin around them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

// One direction of the grid, in picture pixels.
struct GridAxis {
    std::uint32_t margin = 0;  // before the first cell
    std::uint32_t pitch = 8;   // from one cell's start to the next's
    std::uint32_t count = 0;   // cells
};

struct SheetGrid {
    GridAxis across;
    GridAxis down;
    std::uint32_t scale = 1;  // picture pixels a glyph pixel across and down
};

struct Picture {
    std::span<const std::uint32_t> pixels;  // rows top to bottom
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// What the user said of the grid: the cell's size with its gap (--cell
// WxH) and the scale (--scale K); 0 where not said.
struct GridHint {
    std::uint32_t cellWidth = 0;
    std::uint32_t cellHeight = 0;
    std::uint32_t scale = 0;
};

// The grid the hint gives, else the one the picture shows: sides that are
// multiples of 8 are cells side by side at the largest scale every run of
// one colour bears; other sides need a gap or margin of one colour that
// only one grid fits. The problem is a sentence naming the picture's size.
std::variant<SheetGrid, std::string> findSheetGrid(const Picture& picture, const GridHint& hint);

// "16x16" as a cell of 16 x 16 picture pixels, each side 8 to 4096.
std::optional<GridHint> parseCellSize(std::string_view text);
// "2" as the scale 2, from 1 to 64.
std::optional<std::uint32_t> parseSheetScale(std::string_view text);
