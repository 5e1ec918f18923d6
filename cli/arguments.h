#pragma once

// The values of options, read from their text; nullopt for text that is no
// such value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_format.h"
#include "model/colour_screen.h"
#include "model/glyph_transforms.h"
#include "model/range.h"

// "65", "0x41", "$41" or "32-127": codes 0 to 255, the ends in either order.
std::optional<model::GlyphRange> parseRange(std::string_view text);
// "RRGGBB" or "#RRGGBB" in hex, as 0xRRGGBB.
std::optional<std::uint32_t> parseColour(std::string_view text);

struct MapSize {
    int columns = 0;
    int rows = 0;
};
// "40x24": 1 to 81 columns, 1 to 51 rows, as the screen map holds.
std::optional<MapSize> parseMapSize(std::string_view text);

// "c64-hires" and the other names of model::screenModeName.
std::optional<model::ScreenMode> parseScreenMode(std::string_view text);
// A screen colour's number, 0 to 15 (on the Spectrum taken modulo 8).
std::optional<std::uint8_t> parseScreenColour(std::string_view text);
// "$3000", "0x3000" or "12288": an address of the C64's memory.
std::optional<std::uint16_t> parseAddress(std::string_view text);

// "4096", "0x1000" or "$1000": a place in a file of at most 16 MiB.
std::optional<std::size_t> parseOffset(std::string_view text);

// "invert,shift-left": the transforms in order.
std::optional<std::vector<model::GlyphTransform>> parseTransforms(std::string_view text);
// The transforms' names, comma separated, for help texts.
std::string transformNames();

// The message CLI11 shows for a value that does not parse, empty for a
// good one.
std::string rangeProblem(const std::string& text);
std::string colourProblem(const std::string& text);
std::string mapSizeProblem(const std::string& text);
std::string transformsProblem(const std::string& text);
std::string screenModeProblem(const std::string& text);
std::string screenColourProblem(const std::string& text);
std::string addressProblem(const std::string& text);
std::string offsetProblem(const std::string& text);
// For a format's option: "'X' is not " and what it wants.
std::string formatOptionProblem(const FormatOption& option, const std::string& text);
