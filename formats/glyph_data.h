#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/outcome.h"

// Glyphs travel between the formats and their callers as plain bytes: 8 per
// glyph, row 0 first, bit 7 the leftmost pixel, a set bit is ink.
inline constexpr std::size_t glyphBytes = 8;
inline constexpr std::size_t maxGlyphs = 256;

// What a reader gives back where it reads the file: the glyphs (a multiple
// of 8 bytes, at most 256 glyphs); where it cannot, its problem is a short
// sentence saying what is wrong.
struct GlyphsRead {
    std::vector<std::uint8_t> glyphs;
    // Set pixels of a BDF glyph fell outside the 8 x 8 cell and were cut.
    bool cutOutsideCell = false;
    // Sentences the user is told though the read went through, such as a
    // text's count of numbers that left the last glyph short.
    std::vector<std::string> notes{};
};

// The glyphs to write: a run of whole glyphs whose first is firstCode, with
// the set's colours (0xRRGGBB) and scale for pictures and the name used for
// labels, arrays and the font name.
struct ExportInput {
    std::span<const std::uint8_t> glyphs;
    int firstCode = 0;
    std::uint32_t ink = 0xFFFFFF;
    std::uint32_t paper = 0x000000;
    std::uint16_t loadAddress = 0x3000;
    std::string_view name = "charset";
    // Picture pixels per glyph pixel across and down, for PNG sheets.
    int scale = 1;
};

// A reader's problem with the bytes; a writer's with what it was given.
inline formats::Problem readError(std::string text) {
    return formats::Problem{formats::ProblemKind::BadContent, std::move(text), {}};
}
inline formats::Problem writeError(std::string text) {
    return formats::Problem{formats::ProblemKind::BadInput, std::move(text), {}};
}

// Empty when the input is a run of 1 to 256 whole glyphs that ends at code 255
// or before, else what is wrong with it.
std::string checkExportInput(const ExportInput& input);

std::size_t glyphCount(const ExportInput& input);
