#pragma once

// The text forms of fonts that users keep in version control, and BASIC
// listings: each reads the glyphs the text holds and writes text that reads
// back to the same bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/glyph_data.h"

// yaff: properties "name: value", glyphs as labelled blocks of '.' and '@'.
formats::Outcome<GlyphsRead> readYaff(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeYaff(const ExportInput& input);

// GNU Unifont's hexdraw text: "0041:" then rows of '-' and '#'.
formats::Outcome<GlyphsRead> readHexdraw(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeHexdraw(const ExportInput& input);

// GNU Unifont's .hex lines "0041:" and 16 hex digits, for 8 x 8 glyphs.
formats::Outcome<GlyphsRead> readUnifontHex(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeUnifontHex(const ExportInput& input);

// BASIC DATA listings: "10 DATA 24,60,...", one glyph a line.
formats::Outcome<GlyphsRead> readBasicListing(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeBasicListing(const ExportInput& input);
