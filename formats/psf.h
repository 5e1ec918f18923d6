#pragma once

#include <cstdint>
#include <span>

#include "formats/glyph_data.h"

bool hasPsf1Signature(std::span<const std::uint8_t> bytes);
bool hasPsf2Signature(std::span<const std::uint8_t> bytes);

// A PSF1 or PSF2 console font, also gzip-packed. Only glyphs of 8 x 8 pixels
// import; of a font with more than 256 glyphs the first 256. The Unicode
// table is read past.
formats::Outcome<GlyphsRead> readPsf(std::span<const std::uint8_t> bytes);

// Both write 256 glyphs with the input's glyphs at their codes and the other
// codes empty, because the console takes fonts of 256 or 512 glyphs only, and
// no Unicode table.
formats::Outcome<std::vector<std::uint8_t>> writePsf1(const ExportInput& input);
formats::Outcome<std::vector<std::uint8_t>> writePsf2(const ExportInput& input);
