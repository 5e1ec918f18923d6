#pragma once

#include <cstdint>
#include <span>

#include "formats/file_format.h"
#include "formats/glyph_data.h"

// A DOS code page file: a CPI file (FONT, or FONT.NT whose offsets count
// from each code page's entry, or from the file's start where they land on
// nothing from there) or a .cp file of one code page entry. The 8 x 8 screen
// font of the code page the setting "codepage" names is read, of the first
// screen code page where it is not given; a note names the code pages the
// file holds and the one that came in. DR-DOS's packed DRFONT files are
// refused.
formats::Outcome<GlyphsRead> readCodePages(std::span<const std::uint8_t> bytes, const ReadSettings& settings);
formats::Outcome<GlyphsRead> readCodePagesOfFirst(std::span<const std::uint8_t> bytes);
