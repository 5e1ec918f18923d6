#pragma once

// Plain per-pixel renderings of the pictures, written apart from the
// editor's own drawing, for comparing what it drew with what it should show.

#include "editor/editor_state.h"
#include "model/colour_screen.h"
#include "model/screen_map.h"
#include "toolkit/raster.h"

inline Colour fromRrggbb(std::uint32_t rrggbb) { return rgb(rrggbb >> 16, rrggbb >> 8, rrggbb); }
inline Colour c64Colour(int number) { return fromRrggbb(model::c64Palette[static_cast<std::size_t>(number & 15)]); }
inline Colour zxColour(int number, bool bright) {
    const auto& palette = bright ? model::zxBrightPalette : model::zxNormalPalette;
    return fromRrggbb(palette[static_cast<std::size_t>(number & 7)]);
}

inline bool glyphBit(const EditorState& state, int code, int row, int column) {
    return (state.set.glyphs[static_cast<std::size_t>(8 * code + row)] >> (7 - column)) & 1;
}
inline int glyphPair(const EditorState& state, int code, int row, int column) {
    return (state.set.glyphs[static_cast<std::size_t>(8 * code + row)] >> (6 - 2 * (column / 2))) & 3;
}

// A multicolour glyph's colour of bit pair 00, 01, 10 or 11 in the cell colour.
inline Colour pairColour(const EditorState& state, int pair, int cellColour) {
    const model::ScreenColours& screen = state.map.screen;
    const int numbers[] = {screen.backgrounds[0], screen.multicolour1, screen.multicolour2, cellColour & 7};
    return c64Colour(numbers[pair]);
}

inline bool multicolourGlyphs(const EditorState& state) { return state.map.mode == model::ScreenMode::C64Multicolour; }

// The colour the grid and the editor show a glyph in, in C64 multicolour.
inline int shownColour(const EditorState& state, int code) {
    const auto at = static_cast<std::size_t>(code);
    return state.set.glyphColoured.test(at) ? state.set.glyphColours[at] : state.screen.colour;
}

// Pixel (column, row) of a glyph as C64 multicolour shows it in the colour.
inline Colour multicolourGlyphPixel(const EditorState& state, int code, int row, int column, int colour) {
    if (colour & 8) return pairColour(state, glyphPair(state, code, row, column), colour);
    return glyphBit(state, code, row, column) ? c64Colour(colour & 7) : c64Colour(state.map.screen.backgrounds[0]);
}

inline Colour expectedGridPixel(const EditorState& state, int x, int y) {
    const int code = (y / 16) * 16 + x / 16;
    const int row = (y % 16) / 2;
    const int column = (x % 16) / 2;
    if (multicolourGlyphs(state)) return multicolourGlyphPixel(state, code, row, column, shownColour(state, code));
    return glyphBit(state, code, row, column) ? state.set.ink : state.set.paper;
}

// Pixel (px, py) of map cell (x, y) by the rules of the screen's mode.
inline Colour expectedCellPixel(const EditorState& state, int x, int y, int px, int py) {
    const model::ScreenMap& map = state.map;
    const int code = model::mapCell(map, x, y);
    const int colour = model::mapColour(map, x, y);
    const model::ScreenColours& screen = map.screen;
    switch (map.mode) {
        case model::ScreenMode::Plain: return glyphBit(state, code & 0xFF, py, px) ? state.set.ink : state.set.paper;
        case model::ScreenMode::C64Hires:
            return glyphBit(state, code & 0xFF, py, px) ? c64Colour(colour) : c64Colour(screen.backgrounds[0]);
        case model::ScreenMode::C64Multicolour: return multicolourGlyphPixel(state, code & 0xFF, py, px, colour);
        case model::ScreenMode::C64ExtendedBackground:
            return glyphBit(state, code & 63, py, px)
                       ? c64Colour(colour)
                       : c64Colour(screen.backgrounds[static_cast<std::size_t>((code >> 6) & 3)]);
        case model::ScreenMode::ZxAttributes: {
            const bool bright = (colour & 0x40) != 0;
            const bool swapped = (colour & 0x80) != 0 && state.screen.flashSwapped;
            const bool ink = glyphBit(state, code & 0xFF, py, px) != swapped;
            return zxColour(ink ? colour : colour >> 3, bright);
        }
    }
    return 0;
}

// The size of the map canvas's picture of the map, border included and
// the palette row under it left out.
inline tk::Point expectedMapSize(const EditorState& state) {
    const int frame = state.map.mode == model::ScreenMode::Plain ? 0 : 32;
    return {8 * state.map.columns + 2 * frame, 8 * state.map.rows + 2 * frame};
}

// While typing, the text cursor's cell has its outline inverted, except in
// the blink's second half second.
inline bool onTextCursorOutline(const EditorState& state, int column, int row, int x, int y) {
    if (!state.view.typing || state.view.cursorHidden) return false;
    if (column != state.view.textCursor.x || row != state.view.textCursor.y) return false;
    return x == 0 || y == 0 || x == 7 || y == 7;
}

inline Colour cellPixelWithCursor(const EditorState& state, int column, int row, int x, int y) {
    const Colour shown = expectedCellPixel(state, column, row, x, y);
    return onTextCursorOutline(state, column, row, x, y) ? shown ^ 0xFFFFFFu : shown;
}

inline Colour expectedMapPixel(const EditorState& state, int x, int y) {
    if (state.map.mode == model::ScreenMode::Plain) return cellPixelWithCursor(state, x / 8, y / 8, x % 8, y % 8);
    const int frame = 32;
    const bool inside = x >= frame && y >= frame && x < frame + 8 * state.map.columns && y < frame + 8 * state.map.rows;
    if (!inside) {
        const int border = state.map.screen.border;
        return model::isZx(state.map.mode) ? zxColour(border, false) : c64Colour(border);
    }
    return cellPixelWithCursor(state, (x - frame) / 8, (y - frame) / 8, (x - frame) % 8, (y - frame) % 8);
}

inline Colour expectedEditorPixel(const EditorState& state, int x, int y) {
    const int code = state.currentCode;
    const int colour = shownColour(state, code);
    if (multicolourGlyphs(state) && (colour & 8) != 0) {
        if (x % 32 == 0 || y % 16 == 0) return (x + y) % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0);
        const bool inSquare = x % 32 < 31 && y % 16 < 15;
        return pairColour(state, inSquare ? glyphPair(state, code, y / 16, x / 16) : 0, colour);
    }
    if (x % 16 == 0 || y % 16 == 0) return (x + y) % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0);
    const bool inSquare = x % 16 < 15 && y % 16 < 15;
    const bool ink = glyphBit(state, code, y / 16, x / 16);
    if (multicolourGlyphs(state))
        return inSquare && ink ? c64Colour(colour & 7) : c64Colour(state.map.screen.backgrounds[0]);
    return inSquare && ink ? state.set.ink : state.set.paper;
}

// The grid canvas without pointer feedback: gridImage's pixel, or the
// checkerboard of the cursor.
inline Colour expectedGridCanvasPixel(const EditorState& state, int x, int y) {
    const bool onCursor = x / 16 == state.cursorColumn && y / 16 == state.cursorRow;
    if (onCursor && (x % 16 + y % 16) % 2 == 1) return rgb(0, 255, 127);
    return expectedGridPixel(state, x, y);
}
