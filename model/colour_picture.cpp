#include "model/colour_picture.h"

#include <algorithm>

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

// For every row byte read as four double-wide multicolour pixels, the
// masks of each pixel's pair bit: bit 0 (01 and 11) or bit 1 (10 and 11).
const Masks& pairBitMasks(int bit) {
    static const std::array<Masks, 2> masks = [] {
        std::array<Masks, 2> made{};
        for (std::size_t value = 0; value < 256; ++value) {
            for (std::size_t l = 0; l < cellPixels; ++l) {
                const std::size_t pair = (value >> (6 - 2 * (l / 2))) & 3u;
                made[0][value * cellPixels + l] = (pair & 1u) ? ~0u : 0u;
                made[1][value * cellPixels + l] = (pair & 2u) ? ~0u : 0u;
            }
        }
        return made;
    }();
    return masks[static_cast<std::size_t>(bit)];
}

const std::uint32_t* masksOf(const Masks& masks, std::uint8_t value) {
    return &masks[static_cast<std::size_t>(value) * cellPixels];
}

void blendRow(std::uint32_t* out, const std::uint32_t* masks, std::uint32_t ink, std::uint32_t paper) {
    for (int l = 0; l < cellPixels; ++l) out[l] = (masks[l] & ink) | (~masks[l] & paper);
}

void blendPairs(std::uint32_t* out, std::uint8_t value, const std::array<std::uint32_t, 4>& four) {
    const std::uint32_t* low = masksOf(pairBitMasks(0), value);
    const std::uint32_t* high = masksOf(pairBitMasks(1), value);
    for (int l = 0; l < cellPixels; ++l) {
        const std::uint32_t clear = (low[l] & four[1]) | (~low[l] & four[0]);
        const std::uint32_t set = (low[l] & four[3]) | (~low[l] & four[2]);
        out[l] = (high[l] & set) | (~high[l] & clear);
    }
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

// One row of pixels r of count cells in a colour mode.
void drawColourRow(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const std::int32_t* code,
                   const std::uint8_t* colour, std::size_t stride, int count, int r, std::uint32_t* out) {
    const Masks& masks = setPixelMasks();
    const ScreenMode mode = patterns.mode();
    const std::array<std::uint32_t, 4> four{patterns.background(0), patterns.multicolour1(), patterns.multicolour2(),
                                            0};
    for (int x = 0; x < count; ++x, out += cellPixels, code += stride, colour += stride) {
        const std::uint8_t value = glyphRow(glyphs, shownGlyph(mode, *code), r);
        if (mode == ScreenMode::C64ExtendedBackground) {
            blendRow(out, masksOf(masks, value), patterns.ink(*colour), patterns.background((*code >> 6) & 3));
        } else if (mode == ScreenMode::C64Multicolour && multicolourCell(*colour)) {
            std::array<std::uint32_t, 4> cell = four;
            cell[3] = patterns.ink(*colour);
            blendPairs(out, value, cell);
        } else {
            blendRow(out, masksOf(masks, value), patterns.ink(*colour), patterns.paper(*colour));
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
}

int shownGlyph(ScreenMode mode, std::int32_t code) {
    return mode == ScreenMode::C64ExtendedBackground ? code & 63 : code & 0xFF;
}

void drawScreenLine(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const std::int32_t* codes,
                    const std::uint8_t* colours, std::size_t stride, int count, PixelTarget target) {
    if (patterns.mode() == ScreenMode::Plain) {
        drawCellLine(glyphs, patterns.plain(), codes, stride, count, target);
        return;
    }
    for (int r = 0; r < glyphRows; ++r) {
        drawColourRow(glyphs, patterns, codes, colours, stride, count, r,
                      target.first + static_cast<std::size_t>(r) * target.pitch);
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
