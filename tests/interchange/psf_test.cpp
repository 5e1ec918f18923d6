/*
 * Checks the PSF font writers and the reader against fonts built byte by byte. Two helpers put a
 * PSF1 or PSF2 header before given glyphs; the tests compare a writer's output with the expected
 * bytes or feed built fonts, some of them gzipped, to readPsf. A glyph is 8 bytes throughout, so a
 * full set of 256 is 2048 bytes.
 */
#include "formats/psf.h"

#include <gtest/gtest.h>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

Bytes psf1(std::uint8_t mode, std::uint8_t charSize, const Bytes& glyphs) {
    Bytes font{0x36, 0x04, mode, charSize};
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    return font;
}

Bytes psf2(std::uint32_t headerSize, std::uint32_t count, std::uint32_t charSize, std::uint32_t height,
           std::uint32_t width, const Bytes& glyphs) {
    Bytes font{0x72, 0xB5, 0x4A, 0x86};
    // Seven little-endian fields follow the four magic bytes, which makes 4 + 7 * 4 = 32 bytes.
    // The third field holds the flags, where 1 announces a Unicode table behind the glyphs.
    for (std::uint32_t field : {0U, headerSize, 1U, count, charSize, height, width}) {
        for (int shift = 0; shift < 32; shift += 8) font.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    // A longer header is filled up with 0xEE, so a reader that takes the glyphs from byte 32
    // instead of from headerSize gets wrong ones. Below 32 this would cut fields off.
    font.resize(headerSize, 0xEE);
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    return font;
}

TEST(Psf, BothWritersPutTheGlyphsAtTheirCodesIn256GlyphsWithoutATable) {
    Bytes glyphs = fixtures::patternGlyphs(2);
    ExportInput input{glyphs, 65, 0xFFFFFF, 0, 0, "x"};
    Bytes expected(2048, 0);
    // Code 65 starts at byte 65 * 8 = 520; the 254 codes without a glyph stay blank.
    std::copy(glyphs.begin(), glyphs.end(), expected.begin() + 65 * 8);

    formats::Outcome<std::vector<std::uint8_t>> one = writePsf1(input);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.value(), psf1(0, 8, expected));

    formats::Outcome<std::vector<std::uint8_t>> two = writePsf2(input);
    ASSERT_TRUE(two.ok());
    Bytes header(two.value().begin(), two.value().begin() + 32);
    EXPECT_EQ(header, (Bytes{0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                             0,    1,    0,    0,    8, 0, 0, 0, 8,  0, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(Bytes(two.value().begin() + 32, two.value().end()), expected);
}

TEST(Psf, ReadsPsf1AndPsf2PlainAndPackedAndPastTheUnicodeTable) {
    Bytes glyphs = fixtures::patternGlyphs(256);
    Bytes withTable = psf2(32, 256, 8, 8, 8, glyphs);
    withTable.insert(withTable.end(), {0x41, 0xFF, 0x42, 0xFF});
    Bytes longHeader = psf2(40, 256, 8, 8, 8, glyphs);
    for (const Bytes& font : {psf1(0, 8, glyphs), psf1(2, 8, glyphs), withTable, longHeader,
                              fixtures::gzipOf(psf1(0, 8, glyphs)), fixtures::gzipOf(withTable)}) {
        formats::Outcome<GlyphsRead> read = readPsf(font);
        ASSERT_TRUE(read.ok()) << read.problem().text;
        EXPECT_EQ(read.value().glyphs, glyphs);
    }
}

TEST(Psf, Of512GlyphsTheFirst256Import) {
    Bytes glyphs = fixtures::patternGlyphs(512);
    Bytes first(glyphs.begin(), glyphs.begin() + 2048);
    EXPECT_EQ(readPsf(psf1(1, 8, glyphs)).value().glyphs, first);
    EXPECT_EQ(readPsf(psf2(32, 512, 8, 8, 8, glyphs)).value().glyphs, first);
}

TEST(Psf, APsf2OfFewerGlyphsGivesJustThose) {
    Bytes glyphs = fixtures::patternGlyphs(3);
    EXPECT_EQ(readPsf(psf2(32, 3, 8, 8, 8, glyphs)).value().glyphs, glyphs);
}

TEST(Psf, AnotherGlyphSizeIsNamed) {
    EXPECT_EQ(readPsf(psf1(0, 16, Bytes(256 * 16))).problem().text,
              "The font's glyphs are 8 x 16 pixels; only 8 x 8 glyphs import.");
    // A row of 12 pixels takes two bytes, so 16 rows make the 32 bytes a glyph.
    EXPECT_EQ(readPsf(psf2(32, 256, 32, 16, 12, Bytes(256 * 32))).problem().text,
              "The font's glyphs are 12 x 16 pixels; only 8 x 8 glyphs import.");
}

}  // namespace
