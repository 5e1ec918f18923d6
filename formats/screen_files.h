#pragma once

// The colour data beside the screen, taken from the model for the writers
// of screen_data.h and png_sheet.h: the editor's and tessery-cli's exports.

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/outcome.h"
#include "formats/screen_data.h"
#include "model/character_set.h"
#include "model/screen_map.h"

namespace formats {

// The visible cells row by row, top row first: their codes (as a .map
// file), their colour bytes (the C64's colour RAM order).
std::vector<std::uint8_t> screenCodeBytes(const model::ScreenMap& map);
std::vector<std::uint8_t> screenColourBytes(const model::ScreenMap& map);
// A byte per glyph: its colour, 0 for a glyph that carries none.
std::vector<std::uint8_t> glyphColourBytes(const model::CharacterSet& set);

// The bytes that ScreenData points into.
struct ScreenBytes {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> colours;
    std::vector<std::uint8_t> charColours;
};
ScreenBytes screenBytesOf(const model::CharacterSet& set, const model::ScreenMap& map);
ScreenData screenDataOf(const ScreenBytes& bytes, std::string_view name);

// 0xRRGGBB, rows top to bottom.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// How the picture is drawn: the words of the Plain mode, the border frame
// (in the colour modes only), each pixel scale times across and down.
struct PictureLook {
    std::uint32_t plainInk = 0xFFFFFF;
    std::uint32_t plainPaper = 0x000000;
    bool border = false;
    int scale = 1;
};

// The picture's side in pixels for a side of cells.
std::uint64_t screenPictureSide(const model::ScreenMap& map, int cells, const PictureLook& look);
// The visible cells as the machine shows them. The caller asks
// pngPictureFits of the sides first.
ScreenPicture screenPicture(const model::CharacterSet& set, const model::ScreenMap& map, const PictureLook& look);
Outcome<std::vector<std::uint8_t>> screenPng(const model::CharacterSet& set, const model::ScreenMap& map,
                                             const PictureLook& look);

}  // namespace formats
