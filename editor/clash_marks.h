#pragma once

// The cells that clashed when a picture was last made into the screen. The
// map window marks each while it holds the code and colour byte the
// conversion gave it, in the mode and size the conversion left: painting a
// cell takes its mark away, and a new mode or size takes them all.

#include <cstdint>
#include <vector>

#include "model/colour_screen.h"

struct ClashMark {
    int column = 0;
    int row = 0;
    std::int32_t code = 0;
    std::uint8_t colour = 0;
};

struct ClashMarks {
    model::ScreenMode mode = model::ScreenMode::Plain;
    int columns = 0;
    int rows = 0;
    std::vector<ClashMark> cells;
};
