/*
 * Font bytes made in memory go through readWindowsFont and detectFormat, and the glyphs, notes,
 * problem texts and format names that come back are compared exactly. Some images are changed
 * after building, by a header word or a byte at the end, to reach cases the builder's arguments
 * don't give. The tests share no state, so their order doesn't matter.
 */
#include "formats/windows_font.h"

#include <gtest/gtest.h>

#include "binary_font_fixtures.h"
#include "formats/format_registry.h"
#include "interchange_fixtures.h"

namespace {

using binary_fonts::WindowsFace;
using fixtures::Bytes;

// The result is laid out by character code, eight bytes a glyph: a firstChar of 32 puts 32 * 8 =
// 256 zero bytes ahead of the given glyphs.
Bytes glyphsFrom(int firstChar, const Bytes& glyphs) {
    Bytes expected(static_cast<std::size_t>(firstChar) * 8, 0);
    expected.insert(expected.end(), glyphs.begin(), glyphs.end());
    return expected;
}

TEST(WindowsFont, BothVersionsGiveTheCharactersAtTheirCodes) {
    const Bytes glyphs = fixtures::patternGlyphs(40);
    for (const std::uint16_t version : std::vector<std::uint16_t>{0x200, 0x300}) {
        const Bytes font = binary_fonts::windowsFont({version, 8, 8, 32, glyphs});
        formats::Outcome<GlyphsRead> read = readWindowsFont(font);
        ASSERT_TRUE(read.ok()) << read.problem().text;
        EXPECT_EQ(read.value().glyphs, glyphsFrom(32, glyphs)) << version;
        EXPECT_EQ(detectFormat(font, "terminal.fnt").name, "winfnt");
    }
}

TEST(WindowsFont, OnlyAnEightByEightFaceIsRead) {
    EXPECT_EQ(readWindowsFont(binary_fonts::windowsFont({0x300, 6, 8, 0, Bytes(16, 0xFF)})).problem().text,
              "The font's glyphs are 6 x 8 pixels; only 8 x 8 glyphs import.");
    // A font of varying widths whose widest character is 8: its narrower
    // characters keep their own pixels only.
    Bytes font = binary_fonts::windowsFont({0x300, 8, 8, 0, Bytes(16, 0xFF)});
    // The zero width marks the face as one of varying widths. The word at 148 + 6 then gives the
    // second character 5 pixels, so its rows of 0xFF must come back as 0xF8, the top five bits.
    binary_fonts::set16(font, 86, 0);
    binary_fonts::set16(font, 148 + 6, 5);
    formats::Outcome<GlyphsRead> read = readWindowsFont(font);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    Bytes expected(8, 0xFF);
    expected.resize(16, 0xF8);
    EXPECT_EQ(read.value().glyphs, expected);
}

TEST(WindowsFont, AProgramGivesItsEightByEightFaceAndNamesTheOthers) {
    const Bytes small = binary_fonts::windowsFont({0x200, 8, 8, 0, fixtures::patternGlyphs(256)});
    const Bytes large = binary_fonts::windowsFont({0x200, 8, 12, 0, Bytes(12 * 256, 0x55)});
    const Bytes wide = binary_fonts::windowsFont({0x300, 12, 16, 0, Bytes(16 * 256, 0x55)});
    // The 8 x 8 face stands second, so taking the first face would fail here; the note must also
    // list the sizes in the order of the file.
    const Bytes program = binary_fonts::fontProgram({large, small, wide});
    EXPECT_EQ(detectFormat(program, "vgaoem.fon").name, "winfnt");
    formats::Outcome<GlyphsRead> read = readWindowsFont(program);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, fixtures::patternGlyphs(256));
    EXPECT_EQ(
        read.value().notes,
        std::vector<std::string>{"The font file's faces are 8 x 12, 8 x 8, 12 x 16 pixels; the 8 x 8 face came in."});
    EXPECT_EQ(readWindowsFont(binary_fonts::fontProgram({large, wide})).problem().text,
              "The font file's faces are 8 x 12, 12 x 16 pixels; none is 8 x 8.");
}

// The raw font's name .fnt is the Windows font's too: only a header whose
// version and size agree with the file makes a Windows font.
TEST(WindowsFont, ARawFontNamedFntStaysRaw) {
    Bytes raw = fixtures::patternGlyphs(256);
    // These two bytes read as 0x300 in little-endian order, a version that a Windows font may
    // have, so the version alone must not decide.
    raw[0] = 0x00;
    raw[1] = 0x03;
    EXPECT_EQ(detectFormat(raw, "x.fnt").name, "raw");
    Bytes font = binary_fonts::windowsFont({0x300, 8, 8, 0, fixtures::patternGlyphs(4)});
    // One byte more makes the file longer than the size in its header, which is enough to turn a
    // well-formed font into a raw one.
    font.push_back(0);
    EXPECT_EQ(detectFormat(font, "x.fnt").name, "raw");
}

}  // namespace
