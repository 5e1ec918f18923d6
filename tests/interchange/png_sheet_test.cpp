/*
 * Checks glyph sheets both ways between glyph bytes and PNG pictures. Written sheets are decoded
 * by libspng and compared pixel by pixel with the glyphs, while the reader is given RGB pictures
 * built in the tests, with single pixels set at known places. Round trips then join writer and
 * reader. Throughout, a cell is 8 x 8 pixels, cells run left to right and then down, and a glyph
 * is 8 bytes with its leftmost pixel in the top bit.
 */
#include "formats/png_sheet.h"

#include <spng.h>

#include <gtest/gtest.h>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

struct Decoded {
    spng_ihdr header{};
    spng_plte palette{};
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// Decodes through libspng directly, not through the reader under test.
Decoded decode(const Bytes& png) {
    // The buffer has to be set before the context is asked for anything. Asking for RGB8 makes
    // libspng resolve palette indices to colours, so the tests compare colours and do not depend
    // on which index is ink.
    Decoded decoded;
    spng_ctx* context = spng_ctx_new(0);
    spng_set_png_buffer(context, png.data(), png.size());
    spng_get_ihdr(context, &decoded.header);
    spng_get_plte(context, &decoded.palette);
    std::size_t size = 0;
    spng_decoded_image_size(context, SPNG_FMT_RGB8, &size);
    Bytes pixels(size);
    spng_decode_image(context, pixels.data(), pixels.size(), SPNG_FMT_RGB8, 0);
    spng_ctx_free(context);
    // Writing the bound as i + 2 < size keeps an empty picture from wrapping round, as size - 2
    // would.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        decoded.rgb.push_back(static_cast<std::uint32_t>(pixels[i]) << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    }
    return decoded;
}

// A glyph past the end counts as paper, which covers the unused cells of the last row: with 17
// glyphs, cells 17 to 31 must be blank.
bool isInk(const Bytes& glyphs, std::size_t glyph, std::size_t row, std::size_t column) {
    return glyph * 8 < glyphs.size() && (glyphs[glyph * 8 + row] & (0x80 >> column)) != 0;
}

struct SheetCase {
    std::size_t count;
    std::uint32_t width;
    std::uint32_t height;
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.count << " glyphs"; }

class PngSheetLayout : public testing::TestWithParam<SheetCase> {};

TEST_P(PngSheetLayout, DrawsSixteenColumnsOfGlyphsInInkAndPaperWithATwoColourPalette) {
    Bytes glyphs = fixtures::patternGlyphs(GetParam().count);
    // The six channel values all differ, so a swapped channel or exchanged ink and paper shows.
    formats::Outcome<std::vector<std::uint8_t>> written =
        writePngSheet(ExportInput{glyphs, 0, 0x102030, 0xA0B0C0, 0, "x"});
    ASSERT_TRUE(written.ok());
    Decoded decoded = decode(written.value());
    ASSERT_EQ(decoded.header.width, GetParam().width);
    ASSERT_EQ(decoded.header.height, GetParam().height);
    EXPECT_EQ(decoded.header.color_type, SPNG_COLOR_TYPE_INDEXED);
    EXPECT_EQ(decoded.palette.n_entries, 2U);
    for (std::uint32_t y = 0; y < decoded.header.height; ++y) {
        for (std::uint32_t x = 0; x < decoded.header.width; ++x) {
            // Pixel (9, 8) belongs to glyph 1 * 16 + 1 = 17. The fixed 16 also suits narrower
            // sheets, as they have a single row of cells.
            std::size_t glyph = y / 8 * 16 + x / 8;
            std::uint32_t expected = isInk(glyphs, glyph, y % 8, x % 8) ? 0x102030 : 0xA0B0C0;
            ASSERT_EQ(decoded.rgb[y * decoded.header.width + x], expected) << x << "," << y;
        }
    }
}

// Fewer than 16 glyphs narrow the sheet to 8 pixels each; above that the width stays 128 and rows
// are rounded up, so 100 glyphs need 7 rows, 56 pixels.
INSTANTIATE_TEST_SUITE_P(Counts, PngSheetLayout,
                         testing::Values(SheetCase{256, 128, 128}, SheetCase{1, 8, 8}, SheetCase{15, 120, 8},
                                         SheetCase{16, 128, 8}, SheetCase{17, 128, 16}, SheetCase{100, 128, 56}));

TEST(PngSheet, ReadsCellsLeftToRightThenTopToBottomWithTheMostCommonColourAsPaper) {
    // Three cells across, two down; paper grey, ink in two colours.
    std::uint32_t width = 24;
    std::uint32_t height = 16;
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0x808080);
    pixels[0] = 0xFF0000;                    // cell 0, row 0, column 0
    pixels[1 * width + 8 + 7] = 0x00FF00;    // cell 1, row 1, column 7
    pixels[15 * width + 16 + 3] = 0x000000;  // cell 5, row 7, column 3
    formats::Outcome<GlyphsRead> read = readPngSheet(fixtures::rgbPng(width, height, pixels));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    Bytes expected(48, 0);
    // The third pixel, for example, lies in cell 5, so its byte is 5 * 8 + 7 = 47, and column 3 is
    // 0x80 >> 3 = 0x10. Red, green and black all become ink because they differ from the grey.
    expected[0] = 0x80;
    expected[8 + 1] = 0x01;
    expected[40 + 7] = 0x10;
    EXPECT_EQ(read.value().glyphs, expected);
}

TEST(PngSheet, MostlyInkPicturesComeBackInverted) {
    // Paper is whatever covers most pixels, whatever its brightness.
    std::vector<std::uint32_t> pixels(64, 0xFFFFFF);
    // Pixel 9 is row 1, column 1, hence 0x40 in byte 1. The 63 white pixels are paper, although
    // white is the brighter colour.
    pixels[9] = 0x000000;
    formats::Outcome<GlyphsRead> read = readPngSheet(fixtures::rgbPng(8, 8, pixels));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().glyphs, (Bytes{0, 0x40, 0, 0, 0, 0, 0, 0}));
}

TEST(PngSheet, WrittenSheetsReadBack) {
    Bytes glyphs = fixtures::builtInSet("cga.bin");
    formats::Outcome<std::vector<std::uint8_t>> written = writePngSheet(ExportInput{glyphs, 0, 0xFFFFFF, 0, 0, "x"});
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(readPngSheet(written.value()).value().glyphs, glyphs);
}

// In half, one solid and one empty glyph give 64 pixels of each colour, so a count cannot tell
// paper from ink. Running both colour orders rules out settling the tie by brightness alone.
TEST(PngSheet, SheetsWithAsMuchInkAsPaperReadBackInEitherColourOrder) {
    Bytes half(8, 0xFF);
    half.resize(16, 0x00);
    Bytes zx80 = fixtures::builtInSet("zx80.bin");
    zx80.resize(128 * 8);
    for (const Bytes& glyphs : {half, zx80}) {
        for (auto [ink, paper] : {std::pair{0xFFFFFFu, 0x000000u}, std::pair{0x000000u, 0xFFFFFFu}}) {
            formats::Outcome<std::vector<std::uint8_t>> written =
                writePngSheet(ExportInput{glyphs, 0, ink, paper, 0, "x"});
            ASSERT_TRUE(written.ok());
            EXPECT_EQ(readPngSheet(written.value()).value().glyphs, glyphs)
                << std::hex << "ink " << ink << " paper " << paper;
        }
    }
}

// The picture is 32 cells by 9, 288 in all, so the read must stop inside it. Row 56 is cell row 7,
// and its last cell is 7 * 32 + 31 = 255; row 64 starts cell 256.
TEST(PngSheet, ABigPictureGivesItsFirst256Cells) {
    std::vector<std::uint32_t> pixels(std::size_t{256} * 72, 0);
    pixels[std::size_t{64} * 256 + 7] = 0xFFFFFF;    // cell 256: the 257th, not read
    pixels[std::size_t{56} * 256 + 255] = 0xFFFFFF;  // cell 255, row 0, column 7
    formats::Outcome<GlyphsRead> read = readPngSheet(fixtures::rgbPng(256, 72, pixels));
    ASSERT_TRUE(read.ok());
    Bytes expected(2048, 0);
    expected[255 * 8] = 0x01;
    EXPECT_EQ(read.value().glyphs, expected);
}

}  // namespace
