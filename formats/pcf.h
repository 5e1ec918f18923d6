#pragma once

#include <cstdint>
#include <span>

#include "formats/glyph_data.h"

bool hasPcfSignature(std::span<const std::uint8_t> bytes);

// An X11 PCF font, unpacked: the glyphs its encodings give codes 0 to 255,
// in the font's character cell (the font's ascent above the baseline, its
// descent below, from the origin to the widest advance), placed at the top
// left of the 8 x 8 cell. A cell of another size is named in a note with the
// count of glyphs that lost pixels outside 8 x 8. The glyphs run from code 0
// to the highest code found; codes without a glyph are empty.
formats::Outcome<GlyphsRead> readPcf(std::span<const std::uint8_t> bytes);
