#pragma once

// A project as a file holds it, in plain values on the standard library
// alone, so that both libraries of formats/ share it: the project file's
// reader and writer (project_text.h) and the model's side (project_file.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr std::string_view projectFormatName = "tessery project";
// The registry's name of the project file's row.
inline constexpr std::string_view projectRowName = "tessery";
inline constexpr int projectVersion = 1;
inline constexpr int projectColumns = 81;
inline constexpr int projectRows = 51;
inline constexpr std::size_t projectCells = std::size_t{projectColumns} * projectRows;
inline constexpr std::size_t projectGlyphs = 256;

// In the order of model::ScreenMode and model::ScreenColour.
inline constexpr std::array<std::string_view, 5> projectModeNames = {"plain", "c64-hires", "c64-multicolour", "c64-ecm",
                                                                     "zx"};
inline constexpr std::array<std::string_view, 7> projectScreenColourNames = {
    "background", "background1", "background2", "background3", "multicolour1", "multicolour2", "border"};
// A screen colour names one of the C64's 16 colours, or on the Spectrum one
// of eight (its number taken modulo 8).
inline constexpr int projectScreenColourLimit = 15;

struct ProjectScreen {
    int columns = 40;
    int rows = 24;
    std::uint8_t mode = 0;  // into projectModeNames
    std::array<std::uint8_t, projectScreenColourNames.size()> colours{};
    // Every cell of the 81 x 51 map, row by row, top row first.
    std::vector<std::uint8_t> codes = std::vector<std::uint8_t>(projectCells);
    std::vector<std::uint8_t> colourBytes = std::vector<std::uint8_t>(projectCells);
};

struct Project {
    // Glyphs from code 0, 8 bytes each, at most 256; the rest are blank.
    std::vector<std::uint8_t> glyphs;
    std::uint32_t ink = 0xFFFFFF;  // 0xRRGGBB
    std::uint32_t paper = 0x000000;
    std::array<std::optional<std::uint8_t>, projectGlyphs> glyphColours{};
    // A project of glyphs alone has no screen.
    std::optional<ProjectScreen> screen;
};
