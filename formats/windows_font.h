#pragma once

#include <cstdint>
#include <span>

#include "formats/glyph_data.h"

// A Windows raster font: a font resource of version 2.0 or 3.0 (.fnt) or a
// 16-bit font program (.fon, an NE executable of font resources), whose
// 8 x 8 face is read (of a font of varying widths, 8 the widest).
// Its characters dfFirstChar to dfLastChar go to the same codes; the glyphs
// run from code 0 to dfLastChar.
formats::Outcome<GlyphsRead> readWindowsFont(std::span<const std::uint8_t> bytes);
