#pragma once

// The character set: 256 glyphs of 8 rows, the ink and paper they are
// shown in, and the colour each glyph may carry onto a colour screen.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace model {

constexpr int glyphCount = 256;
constexpr int glyphRows = 8;
constexpr int setBytes = glyphCount * glyphRows;

// Glyph n is bytes 8n..8n+7, row 0 at the top; in a row byte bit 7 is the
// leftmost pixel and a set bit is ink. Font files use the same layout.
using GlyphBytes = std::array<std::uint8_t, setBytes>;

// 24-bit RGB with red in bits 0..7, green in bits 8..15 and blue in bits
// 16..23, the layout in which the toolkit takes colours.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
// The same colour as 0xRRGGBB, as files and other programs write it.
constexpr std::uint32_t rrggbbOf(Colour colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

struct CharacterSet {
    GlyphBytes glyphs{};
    Colour ink = rgb(255, 255, 255);
    Colour paper = rgb(0, 0, 0);
    // The colour number a glyph carries to the cells it is painted into,
    // where glyphColoured says that it carries one.
    std::array<std::uint8_t, glyphCount> glyphColours{};
    std::bitset<glyphCount> glyphColoured;
};

constexpr std::size_t glyphOffset(int code) { return static_cast<std::size_t>(code) * glyphRows; }

inline std::uint8_t& glyphRow(GlyphBytes& glyphs, int code, int row) {
    return glyphs[glyphOffset(code) + static_cast<std::size_t>(row)];
}
inline std::uint8_t glyphRow(const GlyphBytes& glyphs, int code, int row) {
    return glyphs[glyphOffset(code) + static_cast<std::size_t>(row)];
}

}  // namespace model
