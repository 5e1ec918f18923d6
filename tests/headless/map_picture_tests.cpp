// The pixels of a screen of cells, shared by the map window and
// tessery-cli render: each cell its code's glyph, one pixel per glyph pixel.
#include <gtest/gtest.h>

#include "model/map_picture.h"

namespace {

constexpr std::uint32_t ink = 0x11;
constexpr std::uint32_t paper = 0x22;
constexpr std::uint32_t untouched = 0x99;

TEST(MapPicture, DrawsTheCellsOfTheMapAndNothingBeyond) {
    model::GlyphBytes glyphs{};
    glyphs[model::glyphOffset(1)] = 0x80;         // top-left pixel
    glyphs[model::glyphOffset(2) + 7] = 0x01;     // bottom-right pixel
    glyphs[model::glyphOffset(0x42) + 3] = 0xFF;  // a full row: code 0x142 reads as 0x42
    model::ScreenMap map;
    model::resizeMap(map, 3, 2);
    model::setMapCell(map, 0, 0, 1);
    model::setMapCell(map, 1, 0, 2);
    model::setMapCell(map, 2, 1, 0x142);
    // Two cells across are drawn into rows of 20 pixels; the third column is
    // left out, as the window clips the map.
    constexpr std::size_t pitch = 20;
    std::vector<std::uint32_t> pixels(pitch * 16, untouched);
    model::drawMapCells(glyphs, model::RowPixels(ink, paper), map, 2, 2, model::PixelTarget{pixels.data(), pitch});
    for (std::size_t y = 0; y < 16; ++y) {
        for (std::size_t x = 0; x < pitch; ++x) {
            std::uint32_t expected = x < 16 ? paper : untouched;
            if ((x == 0 && y == 0) || (x == 15 && y == 7)) expected = ink;
            EXPECT_EQ(pixels[y * pitch + x], expected) << x << "," << y;
        }
    }
    std::vector<std::uint32_t> whole(24 * 16, untouched);
    model::drawMapCells(glyphs, model::RowPixels(ink, paper), map, 3, 2, model::PixelTarget{whole.data(), 24});
    for (std::size_t x = 16; x < 24; ++x) EXPECT_EQ(whole[(8 + 3) * 24 + x], ink) << x;
    EXPECT_EQ(whole[(8 + 2) * 24 + 16], paper);
}

TEST(MapPicture, ALineOfCodesTakesTheirStride) {
    model::GlyphBytes glyphs{};
    glyphs[model::glyphOffset(7)] = 0x81;
    const std::int32_t codes[] = {7, 0, 0, 7};
    std::vector<std::uint32_t> pixels(16 * 8, untouched);
    model::drawCellLine(glyphs, model::RowPixels(ink, paper), codes, 3, 2, model::PixelTarget{pixels.data(), 16});
    for (std::size_t x : {0U, 7U, 8U, 15U}) EXPECT_EQ(pixels[x], ink) << x;
    EXPECT_EQ(pixels[1], paper);
    EXPECT_EQ(pixels[16 * 7 + 15], paper);
}

}  // namespace
