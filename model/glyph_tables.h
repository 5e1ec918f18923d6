#pragma once

#include <array>
#include <cstdint>

// The glyph tables of the built-in character sets, 8 bytes per glyph from
// code 0 on: row 0 first, bit 7 the leftmost pixel, a set bit is ink. The
// bytes are embedded at build time from the files in fonts/data/.
extern const std::array<std::uint8_t, 2048> cgaGlyphs;
extern const std::array<std::uint8_t, 2048> c64Glyphs;
extern const std::array<std::uint8_t, 1024> atariGlyphs;
extern const std::array<std::uint8_t, 2048> cp866Glyphs;
extern const std::array<std::uint8_t, 1152> zxSpectrumGlyphs;
extern const std::array<std::uint8_t, 512> zx80Glyphs;
extern const std::array<std::uint8_t, 1024> microshaGlyphs;
extern const std::array<std::uint8_t, 1024> jupiterAceGlyphs;
