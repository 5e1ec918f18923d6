/*
 * Rewrites glyphs in place, eight bytes each, one byte per row with the leftmost pixel in bit 7.
 * Transforms that move whole rows are handled in transformGlyph, and the rest go byte by byte
 * through transformRow, which mirrors with a table built at compile time. Shifts wrap around, so
 * the pixels pushed off one edge come back at the opposite one.
 */
#include "model/glyph_transforms.h"

namespace model {

namespace {

constexpr BitReverseTable reversedBytes() {
    BitReverseTable table{};
    for (int v = 0; v < 256; ++v) {
        int value = v;
        int result = 0;
        // Each turn takes the lowest bit of value and pushes it into result from the right, so the
        // first bit taken ends up highest: 0x06 becomes 0x60.
        for (int bit = 0; bit < 8; ++bit) {
            result = (result << 1) | (value & 1);
            value >>= 1;
        }
        table[static_cast<std::size_t>(v)] = result;
    }
    return table;
}

constexpr BitReverseTable reversed = reversedBytes();

std::uint8_t transformRow(std::uint8_t b, GlyphTransform kind) {
    switch (kind) {
        case GlyphTransform::Invert: return static_cast<std::uint8_t>(b ^ 0xFFu);
        case GlyphTransform::Clear: return 0;
        case GlyphTransform::RevertLeftRight: return static_cast<std::uint8_t>(reversed[b] & 0xFF);
        // The leftmost pixel re-enters at the right: 0x81 gives 0x03, the cast dropping the ninth
        // bit.
        case GlyphTransform::ShiftLeft: return static_cast<std::uint8_t>((b << 1) | (b >> 7));
        case GlyphTransform::ShiftRight: return static_cast<std::uint8_t>((b >> 1) | ((b & 1u) << 7));
        default: return b;
    }
}

}  // namespace

const BitReverseTable& bitReverseTable() { return reversed; }

void transformGlyph(GlyphBytes& glyphs, int code, GlyphTransform kind) {
    std::uint8_t* rows = glyphs.data() + glyphOffset(code);
    switch (kind) {
        case GlyphTransform::ShiftUp: {
            const std::uint8_t top = rows[0];
            for (int j = 0; j < 7; ++j) rows[j] = rows[j + 1];
            rows[7] = top;
            return;
        }
        case GlyphTransform::ShiftDown: {
            const std::uint8_t bottom = rows[7];
            // Runs from the bottom up so that each row is read before it is overwritten.
            for (int j = 7; j >= 1; --j) rows[j] = rows[j - 1];
            rows[0] = bottom;
            return;
        }
        case GlyphTransform::RevertUpDown:
            // Four swaps cover the eight rows; going on to row 7 would swap them all back.
            for (int r = 0; r < 4; ++r) {
                const std::uint8_t b = rows[r];
                rows[r] = rows[7 - r];
                rows[7 - r] = b;
            }
            return;
        default:
            for (int r = 0; r < 8; ++r) rows[r] = transformRow(rows[r], kind);
            return;
    }
}

Changed transformGlyphs(GlyphBytes& glyphs, GlyphRange range, GlyphTransform kind) {
    for (int code = range.first; code <= range.last; ++code) transformGlyph(glyphs, code, kind);
    return glyphRange(range.first, range.last);
}

}  // namespace model
