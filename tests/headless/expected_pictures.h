#pragma once

// Plain per-pixel renderings of the pictures, written apart from the
// editor's own drawing, for comparing what it drew with what it should show.

#include "editor/editor_state.h"
#include "model/screen_map.h"
#include "toolkit/raster.h"

inline Colour expectedGridPixel(const EditorState& state, int x, int y) {
    const int code = (y / 16) * 16 + x / 16;
    const int row = (y % 16) / 2;
    const int column = (x % 16) / 2;
    const bool ink = (state.set.glyphs[8 * code + row] >> (7 - column)) & 1;
    return ink ? state.set.ink : state.set.paper;
}

inline Colour expectedMapPixel(const EditorState& state, int x, int y) {
    const int code = model::mapCell(state.map, x / 8, y / 8);
    const bool ink = (state.set.glyphs[8 * code + y % 8] >> (7 - x % 8)) & 1;
    return ink ? state.set.ink : state.set.paper;
}

inline Colour expectedEditorPixel(const EditorState& state, int x, int y) {
    if (x % 16 == 0 || y % 16 == 0) return (x + y) % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0);
    const bool inSquare = x % 16 < 15 && y % 16 < 15;
    const bool ink = (state.set.glyphs[8 * state.currentCode + y / 16] >> (7 - x / 16)) & 1;
    return inSquare && ink ? state.set.ink : state.set.paper;
}

// The grid canvas without pointer feedback: gridImage's pixel, or the
// checkerboard of the cursor.
inline Colour expectedGridCanvasPixel(const EditorState& state, int x, int y) {
    const bool onCursor = x / 16 == state.cursorColumn && y / 16 == state.cursorRow;
    if (onCursor && (x % 16 + y % 16) % 2 == 1) return rgb(0, 255, 127);
    return expectedGridPixel(state, x, y);
}
