#include "formats/pcf.h"

#include <gtest/gtest.h>

#include "binary_font_fixtures.h"
#include "formats/format_registry.h"
#include "interchange_fixtures.h"

namespace {

using binary_fonts::PcfFace;
using binary_fonts::PcfLayout;
using fixtures::Bytes;

struct LayoutCase {
    std::string name;
    PcfLayout layout;
};

class PcfLayouts : public testing::TestWithParam<LayoutCase> {};

// Every order of bits and bytes, padding and scan unit that X11 writes,
// with and without compressed metrics, gives the glyphs back.
TEST_P(PcfLayouts, GiveTheGlyphsAtTheirCodes) {
    const Bytes glyphs = fixtures::patternGlyphs(20);
    const Bytes font = binary_fonts::pcfFont(binary_fonts::pcfFaceOf(glyphs, 65), GetParam().layout);
    formats::Outcome<GlyphsRead> read = readPcf(font);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    Bytes expected(65 * 8, 0);
    expected.insert(expected.end(), glyphs.begin(), glyphs.end());
    EXPECT_EQ(read.value().glyphs, expected);
    EXPECT_TRUE(read.value().notes.empty());
}

INSTANTIATE_TEST_SUITE_P(Pcf, PcfLayouts,
                         testing::Values(LayoutCase{"MsbBytesMsbBits", {true, true, 1, 1, true, true}},
                                         LayoutCase{"LsbBytesLsbBits", {false, false, 4, 1, true, true}},
                                         LayoutCase{"LsbBytesMsbBitsUnit2", {false, true, 2, 2, true, true}},
                                         LayoutCase{"LsbBytesMsbBitsUnit4", {false, true, 4, 4, false, true}},
                                         LayoutCase{"MsbBytesLsbBitsUnit4", {true, false, 8, 4, true, true}},
                                         LayoutCase{"MsbBytesLsbBitsUnit2", {true, false, 2, 2, false, true}},
                                         LayoutCase{"UnitWiderThanRows", {false, true, 1, 4, true, true}},
                                         LayoutCase{"LsbBitsUnitWiderThanRows", {true, false, 2, 4, true, true}},
                                         LayoutCase{"UncompressedMetrics", {true, true, 4, 1, false, true}},
                                         LayoutCase{"NoAccelerators", {false, false, 1, 1, true, false}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(Pcf, AFontOfTwoByteCodesGivesTheCodesOfItsFirstRow) {
    PcfFace face = binary_fonts::pcfFaceOf(fixtures::patternGlyphs(2), 0x41);
    Bytes font = binary_fonts::pcfFont(face);
    // The encodings table is the last: its first and last row, 0 and 1, and
    // a second row of glyph indices that is all "none".
    const std::size_t encodings = font.size() - (14 + 2 * 2);
    font[encodings + 11] = 1;
    font.insert(font.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    binary_fonts::set32(font, 8 + 3 * 16 + 8, 14 + 4 * 2);
    formats::Outcome<GlyphsRead> read = readPcf(font);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs.size(), 0x43U * 8);
}

struct CellCase {
    std::string name;
    int left;
    int width;
    int ascent;
    int descent;
    std::uint16_t row;  // every row of every glyph
    std::string note;
};

class PcfCells : public testing::TestWithParam<CellCase> {};

// A cell of another size than 8 x 8 comes in at the top left and is named,
// with the glyphs that lost pixels.
TEST_P(PcfCells, AreNamedWithTheGlyphsThatLostPixels) {
    const CellCase& c = GetParam();
    PcfFace face;
    face.left = c.left;
    face.width = c.width;
    face.ascent = c.ascent;
    face.descent = c.descent;
    face.glyphs = {std::vector<std::uint16_t>(static_cast<std::size_t>(c.ascent + c.descent), c.row),
                   std::vector<std::uint16_t>(static_cast<std::size_t>(c.ascent + c.descent), 0)};
    formats::Outcome<GlyphsRead> read = readPcf(binary_fonts::pcfFont(face));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    ASSERT_EQ(read.value().glyphs.size(), 16U);
    for (std::size_t row = 0; row < 8; ++row) {
        const bool inCell = static_cast<int>(row) < c.ascent + c.descent;
        const int pixels = c.left < 0 ? (c.row >> 8 << -c.left) & 0xFF : c.row >> 8 >> c.left;
        EXPECT_EQ(read.value().glyphs[row], inCell ? pixels : 0) << row;
    }
    EXPECT_EQ(read.value().notes, std::vector<std::string>{c.note});
}

INSTANTIATE_TEST_SUITE_P(
    Pcf, PcfCells,
    testing::Values(CellCase{"Narrow", 0, 5, 6, 2, 0xF800,
                             "The font's cells are 5 x 8 pixels; each is placed at the top left of the 8 x 8 cell."},
                    CellCase{"Short", 0, 8, 5, 1, 0xFF00,
                             "The font's cells are 8 x 6 pixels; each is placed at the top left of the 8 x 8 cell."},
                    CellCase{"Wide", 0, 9, 7, 1, 0xFF80,
                             "The font's cells are 9 x 8 pixels; 1 glyph lost pixels outside the 8 x 8 cell."},
                    CellCase{"PastTheLeft", -2, 8, 7, 1, 0xC300,
                             "The font's cells are 8 x 8 pixels; 1 glyph lost pixels outside the 8 x 8 cell."},
                    CellCase{"Indented", 3, 8, 7, 1, 0x8100,
                             "The font's cells are 8 x 8 pixels; 1 glyph lost pixels outside the 8 x 8 cell."},
                    CellCase{"Tall", 0, 8, 10, 3, 0x8000,
                             "The font's cells are 8 x 13 pixels; 1 glyph lost pixels outside the 8 x 8 cell."}),
    [](const testing::TestParamInfo<CellCase>& info) { return info.param.name; });

// The font's ascent and descent, not its glyphs', place the baseline: here
// a row lower than the glyphs would.
TEST(Pcf, TheAcceleratorsPlaceTheBaseline) {
    const Bytes glyphs = fixtures::patternGlyphs(2);
    Bytes font = binary_fonts::pcfFont(binary_fonts::pcfFaceOf(glyphs), {false, false, 1, 1, true, true});
    const std::size_t accelerators = 8 + 4 * 16;
    binary_fonts::set32(font, accelerators + 12, 8);
    binary_fonts::set32(font, accelerators + 16, 0);
    formats::Outcome<GlyphsRead> read = readPcf(font);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    for (std::size_t row = 0; row < 16; ++row) {
        EXPECT_EQ(read.value().glyphs[row], row % 8 == 0 ? 0 : glyphs[row - 1]) << row;
    }
    EXPECT_EQ(
        read.value().notes,
        std::vector<std::string>{"The font's cells are 8 x 8 pixels; 2 glyphs lost pixels outside the 8 x 8 cell."});
}

// The widest glyph of a large font may lie past code 255; the cell is that
// of the glyphs read.
TEST(Pcf, TheCellIsAsWideAsTheGlyphsRead) {
    Bytes font =
        binary_fonts::pcfFont(binary_fonts::pcfFaceOf(fixtures::patternGlyphs(2)), {false, false, 1, 1, true, true});
    binary_fonts::set16(font, 8 + 4 * 16 + 36 + 4, 16);  // the accelerators' widest advance
    formats::Outcome<GlyphsRead> read = readPcf(font);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().notes, std::vector<std::string>{});
}

TEST(Pcf, IsFoundByItsContentWhateverItsName) {
    const Bytes font = binary_fonts::pcfFont(binary_fonts::pcfFaceOf(fixtures::patternGlyphs(3)));
    EXPECT_EQ(detectFormat(font, "x.fnt").name, "pcf");
    EXPECT_EQ(importGlyphs(font, "x.fnt").value().glyphs, fixtures::patternGlyphs(3));
    // A raw font that starts with the signature but counts no sensible
    // number of tables stays raw.
    Bytes raw = fixtures::patternGlyphs(256);
    raw[0] = 0x01;
    raw[1] = 'f';
    raw[2] = 'c';
    raw[3] = 'p';
    EXPECT_EQ(detectFormat(raw, "x.fnt").name, "raw");
}

}  // namespace
