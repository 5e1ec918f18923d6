#include "model/glyph_transforms.h"

#include "editor/refresh.h"
#include "editor/widget_values.h"

namespace {

std::uint8_t transformRow(std::uint8_t b, GlyphTransform kind, const BitReverseTable& reverse) {
    switch (kind) {
        case GlyphTransform::Invert: return static_cast<std::uint8_t>(b ^ 0xFFu);
        case GlyphTransform::Clear: return 0;
        case GlyphTransform::RevertLeftRight: return static_cast<std::uint8_t>(reverse[b] & 0xFF);
        case GlyphTransform::ShiftLeft: return static_cast<std::uint8_t>((b << 1) | (b >> 7));
        case GlyphTransform::ShiftRight: return static_cast<std::uint8_t>((b >> 1) | ((b & 1u) << 7));
        default: return b;
    }
}

}  // namespace

void transformGlyph(GlyphBuffer& glyphs, int code, GlyphTransform kind, const BitReverseTable& reverse) {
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
            for (int j = 7; j >= 1; --j) rows[j] = rows[j - 1];
            rows[0] = bottom;
            return;
        }
        case GlyphTransform::RevertUpDown:
            for (int r = 0; r < 4; ++r) {
                const std::uint8_t b = rows[r];
                rows[r] = rows[7 - r];
                rows[7 - r] = b;
            }
            return;
        default:
            for (int r = 0; r < 8; ++r) rows[r] = transformRow(rows[r], kind, reverse);
            return;
    }
}

void applyGlyphTransform(EditorState& state, GlyphTransform kind) {
    const auto [lo, hi] = transformRange(state);
    for (int code = lo; code <= hi; ++code) transformGlyph(state.glyphBuffer, code, kind, state.bitReverseTable);
    refreshAll(state);
}
