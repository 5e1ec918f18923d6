#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/raster.h"

constexpr int glyphCount = 256;
constexpr int glyphBytes = 8;
constexpr int setBytes = glyphCount * glyphBytes;

// Glyph n is bytes 8n..8n+7, row 0 at the top; in a row byte bit 7 is the
// leftmost pixel and a set bit is ink. Font files use the same layout.
using GlyphBuffer = std::array<std::uint8_t, setBytes>;

// Entry v holds v with its eight bits in reverse order.
using BitReverseTable = std::array<std::int32_t, 256>;

constexpr int screenMapColumns = 81;
constexpr int screenMapRows = 51;

// Indexed by column first: cell (x, y) is element x * 51 + y.
using ScreenMap = std::array<std::int32_t, screenMapColumns * screenMapRows>;

// The one record of editing state of a run.
struct EditorState {
    GlyphBuffer glyphBuffer{};
    std::uint8_t currentCode = 0;
    std::int32_t cursorColumn = 0;  // written together with currentCode only
    std::int32_t cursorRow = 0;
    Colour inkColour = rgb(255, 255, 255);
    Colour paperColour = rgb(0, 0, 0);
    std::int32_t dragActive = 0;
    std::int32_t dragSource = 0;
    BitReverseTable bitReverseTable{};
    std::string baseTitle = "tessery v2 0.9a";
    std::string lastDirectory;
    ScreenMap screenMap{};
    std::int32_t mapColumns = 0;
    std::int32_t mapRows = 0;
    std::int32_t mapWindowAvailable = 0;
};

// Sets every field to its start value; lastDirectory becomes the current
// directory, which the toolkit gives ending in the platform's separator.
void initEditorState(EditorState& state);
void buildBitReverseTable(EditorState& state);

inline std::size_t glyphOffset(int code) { return static_cast<std::size_t>(code) * glyphBytes; }
