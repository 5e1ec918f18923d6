#pragma once

// The pixels of a screen as the machine of its mode shows it: each cell's
// glyph in the colours that its colour byte, its code and the screen's
// colours give, and the border around it. Plain draws as map_picture.h does.
// Pixels are 32-bit words in the layout the caller chooses, by the words it
// gives for the palette's colours.

#include <array>
#include <cstdint>
#include <optional>

#include "model/character_set.h"
#include "model/colour_screen.h"
#include "model/map_picture.h"
#include "model/screen_map.h"

namespace model {

// Around a screen in a colour mode, on each side, at one pixel per glyph pixel.
constexpr int borderPixels = 32;

// The words of the mode's 16 colours: the C64's, or the Spectrum's normal
// eight then its bright eight.
using PaletteWords = std::array<std::uint32_t, 16>;
PaletteWords paletteWords(ScreenMode mode, std::uint32_t (*wordOf)(std::uint32_t rrggbb));

// The words every cell of a screen is drawn with, worked out once per
// picture from the mode and the screen colours: per colour byte the ink and
// paper words, so that drawing a glyph row is one blend of eight words
// through a precomputed row of masks, and in multicolour the pixels of
// every half row for each cell colour, so that a row is two copies.
class ScreenPatterns {
public:
    // plainInk and plainPaper draw the Plain mode. With flashSwapped, ZX
    // cells whose flash bit is set show ink and paper swapped, as in the
    // flash's second half second.
    ScreenPatterns(ScreenMode mode, const ScreenColours& colours, const PaletteWords& words, std::uint32_t plainInk,
                   std::uint32_t plainPaper, bool flashSwapped = false);

    ScreenMode mode() const { return mode_; }
    const RowPixels& plain() const { return *plain_; }
    std::uint32_t ink(std::uint8_t colour) const { return ink_[colour]; }
    std::uint32_t paper(std::uint8_t colour) const { return paper_[colour]; }
    std::uint32_t background(int number) const { return backgrounds_[static_cast<std::size_t>(number)]; }
    std::uint32_t multicolour1() const { return multicolour1_; }
    std::uint32_t multicolour2() const { return multicolour2_; }
    std::uint32_t border() const { return border_; }
    // In multicolour, for a cell's colour and a half row byte, its four
    // pixels: in a multicolour cell each pair's colour twice.
    const std::uint32_t* half(std::uint8_t colour, int value) const {
        return &halves_[(static_cast<std::size_t>(colour & 15) * 16 + static_cast<std::size_t>(value)) * 4];
    }

private:
    ScreenMode mode_;
    std::optional<RowPixels> plain_;
    std::array<std::uint32_t, 256> ink_{};
    std::array<std::uint32_t, 256> paper_{};
    std::array<std::uint32_t, 4> backgrounds_{};
    std::uint32_t multicolour1_ = 0;
    std::uint32_t multicolour2_ = 0;
    std::uint32_t border_ = 0;
    std::array<std::uint32_t, 16 * 16 * 4> halves_{};
};

// The glyph a cell of the code shows: the code's low byte, or in extended
// background mode its low six bits.
int shownGlyph(ScreenMode mode, std::int32_t code);

// Draws count cells side by side, whose codes and colour bytes lie stride
// apart from codes and colours on.
void drawScreenLine(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const std::int32_t* codes,
                    const std::uint8_t* colours, std::size_t stride, int count, PixelTarget target);
// Draws the top-left columns x rows cells of the map.
void drawScreenCells(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const ScreenMap& map, int columns,
                     int rows, PixelTarget target);
// Draws cell (x, y) of the map with its top-left pixel at target.first.
void drawScreenCell(const GlyphBytes& glyphs, const ScreenPatterns& patterns, const ScreenMap& map, int x, int y,
                    PixelTarget target);
// Fills a frame frameWidth pixels wide in the border's word around the
// innerWidth x innerHeight pixels whose top-left is frameWidth pixels right
// and down of target.first, leaving them as they are.
void drawBorderFrame(const ScreenPatterns& patterns, int innerWidth, int innerHeight, int frameWidth,
                     PixelTarget target);

}  // namespace model
