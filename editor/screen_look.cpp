/*
 * Works out how the screen's mode and colours look on the editor's pictures. glyphLook picks four
 * colours for a glyph and lookRowPixels indexes them with the bits of one row, so the two must
 * agree on the order: entry 0 is the background and entry 3 the glyph's own colour. screenPatterns
 * keeps its result in static storage and rebuilds it when the state it was made from differs.
 */
#include "editor/screen_look.h"

#include <optional>

bool colourMode(const EditorState& state) { return model::showsColours(state.map.mode); }

std::uint8_t paintingColour(const EditorState& state) {
    const auto code = static_cast<std::size_t>(state.currentCode);
    // A colour chosen by hand outranks the one the glyph carries, so the flag must be clear for
    // the carried one to count.
    const bool carried = state.set.glyphColoured.test(code) && !state.screen.colourChosen;
    if (state.screen.target == PaintTarget::Both && carried) return state.set.glyphColours[code];
    return state.screen.colour;
}

std::uint8_t shownColourOf(const EditorState& state, int code) {
    const auto index = static_cast<std::size_t>(code);
    return state.set.glyphColoured.test(index) ? state.set.glyphColours[index] : state.screen.colour;
}

GlyphLook glyphLook(const EditorState& state, int code) {
    if (state.map.mode != model::ScreenMode::C64Multicolour) {
        return GlyphLook{false, {state.set.paper, state.set.paper, state.set.paper, state.set.ink}};
    }
    const model::ScreenMode mode = state.map.mode;
    const model::ScreenColours& screen = state.map.screen;
    const std::uint8_t colour = shownColourOf(state, code);
    const Colour background = paletteColour(mode, screen.backgrounds[0] & 15);
    if (!model::multicolourCell(colour)) {
        return GlyphLook{false, {background, background, background, paletteColour(mode, colour & 15)}};
    }
    return GlyphLook{true,
                     {background, paletteColour(mode, screen.multicolour1 & 15),
                      paletteColour(mode, screen.multicolour2 & 15), paletteColour(mode, colour & 7)}};
}

void lookRowPixels(const GlyphLook& look, std::uint8_t value, Pixel* out) {
    for (int l = 0; l < 8; ++l) {
        // Multicolour takes two bits for two pixels: 0xE4 gives entries 3, 3, 2, 2, 1, 1, 0, 0.
        // Otherwise one bit times 3 gives entry 0 or 3, and the two middle entries go unused.
        const unsigned pair = look.multicolour ? (value >> (6 - 2 * (l / 2))) & 3u : ((value >> (7 - l)) & 1u) * 3u;
        out[l] = pixelOf(look.colours[pair]);
    }
}

Colour paletteColour(model::ScreenMode mode, int index) {
    const std::uint32_t rrggbb = model::colourOf(mode, index, index >= 8);
    return rgb(rrggbb >> 16, rrggbb >> 8, rrggbb);
}

// The top byte is forced to 0xFF, so 0x123456 becomes 0xFF123456.
Pixel pixelOfRrggbb(std::uint32_t rrggbb) { return 0xFF000000u | (rrggbb & 0xFFFFFFu); }

namespace {

// What the words depend on.
struct PatternsKey {
    model::ScreenMode mode = model::ScreenMode::Plain;
    model::ScreenColours screen;
    Colour ink = 0;
    Colour paper = 0;
    bool flashSwapped = false;
    bool operator==(const PatternsKey&) const = default;
};

}  // namespace

// Kept from one call to the next: a painting move draws a few cells, for
// which working the words out again would cost more than the cells.
const model::ScreenPatterns& screenPatterns(const EditorState& state) {
    static std::optional<PatternsKey> madeFor;
    static std::optional<model::ScreenPatterns> made;
    // Whatever the patterns are built from must be in the key, or a change of it would leave stale
    // words in use.
    const PatternsKey key{state.map.mode, state.map.screen, state.set.ink, state.set.paper, state.screen.flashSwapped};
    // The first call finds madeFor empty and so builds. A rebuild replaces the object behind
    // references returned earlier.
    if (madeFor != key) {
        const model::PaletteWords words = model::paletteWords(key.mode, pixelOfRrggbb);
        made.emplace(key.mode, key.screen, words, pixelOf(key.ink), pixelOf(key.paper), key.flashSwapped);
        madeFor = key;
    }
    return *made;
}
