#include "model/colour_picture.h"

#include <algorithm>
#include <cstring>

namespace model {

namespace {

using Masks = std::array<std::uint32_t, 256 * cellPixels>;

// For every row byte, a word of ones where a pixel is set.
const Masks& setPixelMasks() {
    static const Masks masks = [] {
        Masks made{};
        for (std::size_t value = 0; value < 256; ++value) {
            for (std::size_t l = 0; l < cellPixels; ++l)
                made[value * cellPixels + l] = (value & (0x80u >> l)) ? ~0u : 0u;
        }
        return made;
    }();
    return masks;
}

const std::uint32_t* masksOf(const Masks& masks, std::uint8_t value) {
    return &masks[static_cast<std::size_t>(value) * cellPixels];
}

// Four pixel words as one value, which the compiler keeps in one vector
// register, so that a glyph row is two loads, two blends and two stores.
using Quad = std::uint32_t __attribute__((vector_size(16)));

Quad quadAt(const std::uint32_t* words) {
    Quad quad;
    std::memcpy(&quad, words, sizeof quad);
    return quad;
}

void storeQuad(std::uint32_t* out, Quad quad) { std::memcpy(out, &quad, sizeof quad); }

// The masks choose ink where they are set, paper elsewhere.
void blendRow(std::uint32_t* out, const std::uint32_t* masks, std::uint32_t ink, std::uint32_t paper) {
    const Quad flip = Quad{} + (ink ^ paper);
    const Quad base = Quad{} + paper;
    storeQuad(out, base ^ (quadAt(masks) & flip));
    storeQuad(out + 4, base ^ (quadAt(masks + 4) & flip));
}

// The eight pixels of a row from the halves of its byte.
void copyHalves(std::uint32_t* out, std::uint8_t value, std::uint8_t colour, const ScreenPatterns& patterns) {
    std::memcpy(out, patterns.half(colour, value >> 4), 4 * sizeof(std::uint32_t));
    std::memcpy(out + 4, patterns.half(colour, value & 15), 4 * sizeof(std::uint32_t));
}

// The four pixels of a half row: in a multicolour cell two double-wide
// pairs, else four pixels in ink and paper.
void fillHalf(std::uint32_t* pixels, std::size_t value, bool pairs, const std::array<std::uint32_t, 4>& four) {
    if (pairs) {
        pixels[0] = pixels[1] = four[value >> 2];
        pixels[2] = pixels[3] = four[value & 3];
        return;
    }
    for (std::size_t l = 0; l < 4; ++l) pixels[l] = (value & (8u >> l)) ? four[3] : four[0];
}

void zxWords(std::array<std::uint32_t, 256>& ink, std::array<std::uint32_t, 256>& paper, const PaletteWords& words,
             bool flashSwapped) {
    for (std::size_t a = 0; a < 256; ++a) {
        const auto attribute = static_cast<std::uint8_t>(a);
        const std::size_t bright = zxBright(attribute) ? 8 : 0;
        std::uint32_t shownInk = words[bright + static_cast<std::size_t>(zxInk(attribute))];
        std::uint32_t shownPaper = words[bright + static_cast<std::size_t>(zxPaper(attribute))];
        if (flashSwapped && zxFlash(attribute)) std::swap(shownInk, shownPaper);
        ink[a] = shownInk;
        paper[a] = shownPaper;
    }
}

// The eight rows of each cell in turn: the cell's colours are worked out
// once for its rows, and the mode is fixed at compile time so that the loop
// holds no test of it.
template <ScreenMode Mode>
void drawColourLine(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const std::int32_t* codes,
                    const std::uint8_t* colours, std::size_t stride, int count, PixelTarget target) {
    const Masks& masks = setPixelMasks();
    for (int x = 0; x < count; ++x) {
        const std::int32_t code = codes[static_cast<std::size_t>(x) * stride];
        const std::uint8_t colour = colours[static_cast<std::size_t>(x) * stride];
        const std::uint8_t* rows = &glyphs[glyphOffset(shownGlyph(Mode, code))];
        std::uint32_t* out = target.first + static_cast<std::size_t>(x) * cellPixels;
        const std::uint32_t ink = patterns.ink(colour);
        std::uint32_t paper = patterns.paper(colour);
        if constexpr (Mode == ScreenMode::C64ExtendedBackground) paper = patterns.background((code >> 6) & 3);
        // Multicolour's cells of both kinds alike, so that no test of the
        // colour's bit 3 stands in the loop.
        if constexpr (Mode == ScreenMode::C64Multicolour) {
            for (int r = 0; r < glyphRows; ++r, out += target.pitch) copyHalves(out, rows[r], colour, patterns);
        } else {
            for (int r = 0; r < glyphRows; ++r, out += target.pitch) {
                blendRow(out, masksOf(masks, rows[r]), ink, paper);
            }
        }
    }
}

}  // namespace

PaletteWords paletteWords(ScreenMode mode, std::uint32_t (*wordOf)(std::uint32_t rrggbb)) {
    PaletteWords words{};
    for (int i = 0; i < 16; ++i) {
        // On the Spectrum 8-15 are the bright row; colourOf reads i modulo 8 there.
        words[static_cast<std::size_t>(i)] = wordOf(colourOf(mode, i, i >= 8));
    }
    return words;
}

ScreenPatterns::ScreenPatterns(ScreenMode mode, const ScreenColours& colours, const PaletteWords& words,
                               std::uint32_t plainInk, std::uint32_t plainPaper, bool flashSwapped)
    : mode_(mode) {
    if (mode == ScreenMode::Plain) {
        plain_.emplace(plainInk, plainPaper);
        return;
    }
    const std::size_t mask = isZx(mode) ? 7 : 15;
    const auto word = [&](std::uint8_t number) { return words[number & mask]; };
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) backgrounds_[i] = word(colours.backgrounds[i]);
    multicolour1_ = word(colours.multicolour1);
    multicolour2_ = word(colours.multicolour2);
    border_ = word(colours.border);
    if (isZx(mode)) {
        zxWords(ink_, paper_, words, flashSwapped);
        return;
    }
    // In multicolour a cell shows colours 0-7 only, in hires or as its 11 pairs.
    const std::size_t cellMask = mode == ScreenMode::C64Multicolour ? 7 : 15;
    for (std::size_t c = 0; c < 256; ++c) {
        ink_[c] = words[c & cellMask];
        paper_[c] = backgrounds_[0];
    }
    if (mode != ScreenMode::C64Multicolour) return;
    for (std::size_t c = 0; c < 16; ++c) {
        const bool pairs = mode == ScreenMode::C64Multicolour && multicolourCell(static_cast<std::uint8_t>(c));
        const std::array<std::uint32_t, 4> four{backgrounds_[0], multicolour1_, multicolour2_, ink_[c]};
        for (std::size_t value = 0; value < 16; ++value) fillHalf(&halves_[(c * 16 + value) * 4], value, pairs, four);
    }
}

int shownGlyph(ScreenMode mode, std::int32_t code) {
    return mode == ScreenMode::C64ExtendedBackground ? code & 63 : code & 0xFF;
}

void drawScreenLine(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const std::int32_t* codes,
                    const std::uint8_t* colours, std::size_t stride, int count, PixelTarget target) {
    switch (patterns.mode()) {
        case ScreenMode::Plain: drawCellLine(glyphs, patterns.plain(), codes, stride, count, target); return;
        case ScreenMode::C64Multicolour:
            drawColourLine<ScreenMode::C64Multicolour>(glyphs, patterns, codes, colours, stride, count, target);
            return;
        case ScreenMode::C64ExtendedBackground:
            drawColourLine<ScreenMode::C64ExtendedBackground>(glyphs, patterns, codes, colours, stride, count, target);
            return;
        case ScreenMode::ZxAttributes:
            drawColourLine<ScreenMode::ZxAttributes>(glyphs, patterns, codes, colours, stride, count, target);
            return;
        default: drawColourLine<ScreenMode::C64Hires>(glyphs, patterns, codes, colours, stride, count, target);
    }
}

void drawScreenCells(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const ScreenMap& map, int columns,
                     int rows, PixelTarget target) {
    for (int y = 0; y < rows; ++y) {
        const PixelTarget line{target.first + static_cast<std::size_t>(y) * cellPixels * target.pitch, target.pitch};
        const auto first = static_cast<std::size_t>(y);
        drawScreenLine(glyphs, patterns, &map.cells[first], &map.colours[first], mapMaxRows, columns, line);
    }
}

void drawScreenCell(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const ScreenMap& map, int x, int y,
                    PixelTarget target) {
    const std::size_t index = static_cast<std::size_t>(x) * mapMaxRows + static_cast<std::size_t>(y);
    drawScreenLine(glyphs, patterns, &map.cells[index], &map.colours[index], 1, 1, target);
}

void drawBorderFrame(const ScreenPatterns& patterns, int innerWidth, int innerHeight, int frameWidth,
                     PixelTarget target) {
    const int width = innerWidth + 2 * frameWidth;
    const int height = innerHeight + 2 * frameWidth;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = target.first + static_cast<std::size_t>(y) * target.pitch;
        if (y < frameWidth || y >= frameWidth + innerHeight) {
            std::fill(row, row + width, patterns.border());
            continue;
        }
        std::fill(row, row + frameWidth, patterns.border());
        std::fill(row + frameWidth + innerWidth, row + width, patterns.border());
    }
}

}  // namespace model
