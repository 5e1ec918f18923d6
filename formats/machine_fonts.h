#pragma once

// Fonts in the files of the machines that use them.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/glyph_data.h"

// A BBC Micro soft font as a byte stream for the VDU drivers (*PRINT or
// *EXEC sends it): VDU 23, code, 8 row bytes, once a glyph.
formats::Outcome<GlyphsRead> readBbcSoftFont(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeBbcSoftFont(const ExportInput& input);

// A ZX Spectrum +3DOS file: a 128-byte header before CODE of glyph rows.
inline constexpr std::size_t plus3HeaderBytes = 128;
formats::Outcome<GlyphsRead> readPlus3Code(std::span<const std::uint8_t> bytes);
// The header's load address is input.loadAddress, the first glyph's.
formats::Outcome<std::vector<std::uint8_t>> writePlus3Code(const ExportInput& input);
