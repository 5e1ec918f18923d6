#pragma once

#include <cstdint>

#include "editor/editor_state.h"

enum class GlyphTransform : std::int32_t {
    Invert = 0,
    Clear = 1,
    RevertLeftRight = 2,
    ShiftLeft = 3,
    ShiftRight = 4,
    ShiftUp = 5,
    ShiftDown = 6,
    RevertUpDown = 7,
};

// Changes the eight row bytes of one glyph and nothing else.
void transformGlyph(GlyphBuffer& glyphs, int code, GlyphTransform kind, const BitReverseTable& reverse);

// Transforms the current glyph, or every glyph of the enabled range, then
// redraws all views.
void applyGlyphTransform(EditorState& state, GlyphTransform kind);
