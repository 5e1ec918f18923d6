#pragma once

#include <cstdint>
#include <span>

#include "formats/glyph_data.h"

bool hasBdfSignature(std::span<const std::uint8_t> bytes);

// A BDF 2.1 font: every glyph with an ENCODING from 0 to 255 goes to its
// code, placed in the 8 x 8 cell whose top left corner is the top left corner
// of the FONTBOUNDINGBOX; set pixels outside the cell are cut (and the result
// says so). The glyphs run from code 0 to the highest code found; codes
// without a glyph are empty.
formats::Outcome<GlyphsRead> readBdf(std::span<const std::uint8_t> bytes);

// A BDF font of one STARTCHAR per glyph, ENCODING its code, in a cell of 8 x 8
// pixels with the baseline above the bottom row.
formats::Outcome<std::vector<std::uint8_t>> writeBdf(const ExportInput& input);
