/*
 * Checks BDF writing and reading against glyph bytes worked out by hand. The reading tests wrap
 * glyph records in a font text, read it and compare the whole result with the bytes expected, 8
 * for each code counted from code 0. One test sends written bytes back through the reader, and
 * another looks only at the properties the writer derives from the letters' shapes. Most fonts
 * here use the box 8 8 0 -1, which puts the baseline between rows 6 and 7 of the cell.
 */
#include "formats/bdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

std::string font(std::string_view fontBox, std::string_view glyphs) {
    return "STARTFONT 2.1\nCOMMENT made in the test\nFONT -x-y\nSIZE 8 75 75\nFONTBOUNDINGBOX " + std::string(fontBox) +
           "\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nCOPYRIGHT \"BBX 1 1 0 0 ENDCHAR\"\nENDPROPERTIES\nCHARS 1\n" +
           std::string(glyphs) + "ENDFONT\n";
}

// Some lines end in CR LF and others in LF, so both endings are read within one glyph.
std::string glyph(int code, std::string_view box, std::string_view rows) {
    return "STARTCHAR g\r\nENCODING " + std::to_string(code) + "\r\nSWIDTH 960 0\nDWIDTH 8 0\nBBX " + std::string(box) +
           "\nBITMAP\n" + std::string(rows) + "ENDCHAR\n";
}

// Nothing follows the rows, so comparing with this also fixes the length: for code 1 it is 16
// bytes, 8 zeros and then the glyph.
Bytes glyphAt(int code, const Bytes& rows) {
    Bytes glyphs(static_cast<std::size_t>(code) * 8, 0);
    glyphs.insert(glyphs.end(), rows.begin(), rows.end());
    return glyphs;
}

// Three glyphs from code 10 take the codes 10 to 12. SWIDTH is in thousandths of the point size: 8
// pixels at 75 dpi and 8 points give 8 * 72000 / (75 * 8) = 960.
TEST(Bdf, WritingAndReadingGivesTheGlyphsAtTheirCodes) {
    Bytes glyphs = fixtures::patternGlyphs(3);
    formats::Outcome<std::vector<std::uint8_t>> written = writeBdf(ExportInput{glyphs, 10, 0xFFFFFF, 0, 0, "my font"});
    ASSERT_TRUE(written.ok());
    std::string text = fixtures::textOf(written.value());
    for (std::string_view line :
         {"STARTFONT 2.1\n", "FONT -tessery-my font-Medium-R-Normal--8-80-75-75-C-80-FontSpecific-0\n",
          "FONTBOUNDINGBOX 8 8 0 -1\n", "FONT_ASCENT 7\n", "FONT_DESCENT 1\n", "DEFAULT_CHAR 10\n", "CHARS 3\n",
          "STARTCHAR char12\nENCODING 12\nSWIDTH 960 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n", "ENDFONT\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    formats::Outcome<GlyphsRead> read = readBdf(written.value());
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_FALSE(read.value().cutOutsideCell);
    // The reader counts from code 0, so 80 zero bytes for codes 0 to 9 come before the glyphs that
    // were written.
    EXPECT_EQ(read.value().glyphs, glyphAt(10, glyphs));
}

// The properties' lines of a written font, from STARTPROPERTIES to ENDPROPERTIES.
std::string propertiesOf(const ExportInput& input) {
    formats::Outcome<std::vector<std::uint8_t>> written = writeBdf(input);
    // The problem's text stands in for the properties, so the caller's check of the
    // STARTPROPERTIES line fails and prints it.
    if (!written.ok()) return written.problem().text;
    const std::string text = fixtures::textOf(written.value());
    const std::size_t begin = text.find("STARTPROPERTIES");
    return text.substr(begin, text.find("ENDPROPERTIES") - begin);
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A height runs from the letter's topmost inked row down to the baseline under row 6: a capital
// starting in row 0 gives 7, a small letter starting in row 2 gives 5.
TEST(Bdf, LetterHeightsComeFromTheGlyphsOfCapitalAndSmallX) {
    struct HeightCase {
        const char* what;
        int firstCode;
        Bytes glyphs;
        const char* capHeight;  // the property's line, or nullptr where it must be left out
        const char* xHeight;
    };
    const Bytes capitalX = {0xC6, 0xC6, 0x6C, 0x38, 0x6C, 0xC6, 0xC6, 0x00};
    const Bytes smallX = {0x00, 0x00, 0xC6, 0x6C, 0x38, 0x6C, 0xC6, 0x00};
    const Bytes lowCapital = {0x00, 0xC6, 0x6C, 0x38, 0x6C, 0xC6, 0xC6, 0x00};
    // Row 7 is the descent row, so this ink leaves no height above the baseline to report.
    const Bytes onlyBelowBaseline = {0, 0, 0, 0, 0, 0, 0, 0xFF};
    Bytes both(256 * 8, 0);
    std::copy(capitalX.begin(), capitalX.end(), both.begin() + 'X' * 8);
    std::copy(smallX.begin(), smallX.end(), both.begin() + 'x' * 8);
    // The third case has ink in every glyph but ends at code 63, short of 'X' (88) and 'x' (120).
    // The cases starting at a letter hold that one glyph, so the other letter's height must be
    // missing.
    const HeightCase cases[] = {
        {"a set with both letters", 0, both, "CAP_HEIGHT 7\n", "X_HEIGHT 5\n"},
        {"a capital one row lower", 'X', lowCapital, "CAP_HEIGHT 6\n", nullptr},
        {"a range without the letters", 0, Bytes(64 * 8, 0xFF), nullptr, nullptr},
        {"blank letters", 'X', Bytes(8, 0), nullptr, nullptr},
        {"ink below the baseline only", 'x', onlyBelowBaseline, nullptr, nullptr},
    };
    for (const HeightCase& c : cases) {
        const std::string properties = propertiesOf(ExportInput{c.glyphs, c.firstCode, 0xFFFFFF, 0, 0, "f"});
        for (auto [name, line] : {std::pair{"CAP_HEIGHT", c.capHeight}, std::pair{"X_HEIGHT", c.xHeight}}) {
            if (line != nullptr) {
                EXPECT_NE(properties.find(line), std::string::npos) << c.what << ": " << line;
            } else {
                // The search is for the bare name, so the property may not appear with any value,
                // not even 0.
                EXPECT_EQ(properties.find(name), std::string::npos) << c.what << ": " << name;
            }
        }
        // STARTPROPERTIES counts the lines that follow it.
        const std::size_t count = lineCount(properties) - 1;
        EXPECT_NE(properties.find("STARTPROPERTIES " + std::to_string(count) + "\n"), std::string::npos)
            << c.what << ": " << properties;
    }
}

// Both boxes are width, height, x and y offset. cell lists the 8 bytes expected from the top row
// down, and cut is true only where set pixels are lost.
struct PlacementCase {
    std::string name;
    std::string fontBox;
    std::string glyphBox;
    std::string rows;
    Bytes cell;
    bool cut;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class BdfPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(BdfPlacement, PutsTheBitmapInTheCellByTheBoundingBoxes) {
    const PlacementCase& c = GetParam();
    formats::Outcome<GlyphsRead> read = readBdf(fixtures::bytesOf(font(c.fontBox, glyph(1, c.glyphBox, c.rows))));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, glyphAt(1, c.cell));
    EXPECT_EQ(read.value().cutOutsideCell, c.cut);
}

// The column is the glyph's x less the font's x, and the first row is the font box's top (y +
// height) less the glyph's top. For Offset that is column 2 and row 7 - 2 = 5, so E0 and A0 shift
// right to 38 and 28. AboveTheCellIsCut starts at row 7 - 8 = -1: 81 is lost and 42 lands in row
// 0. The last case lies 65535 columns away, a distance that 16 bits with a sign cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, BdfPlacement,
    testing::Values(
        PlacementCase{
            "Full", "8 8 0 -1", "8 8 0 -1", "01\n02\n03\n04\n05\n06\n07\n08\n", {1, 2, 3, 4, 5, 6, 7, 8}, false},
        // A 3 x 2 glyph standing on the baseline 2 pixels in: rows 5 and 6.
        PlacementCase{"Offset", "8 8 0 -1", "3 2 2 0", "E0\nA0\n", {0, 0, 0, 0, 0, 0x38, 0x28, 0}, false},
        PlacementCase{"Descender", "8 8 0 -1", "2 1 0 -1", "C0\n", {0, 0, 0, 0, 0, 0, 0, 0xC0}, false},
        PlacementCase{"WideRowsAreCut", "8 8 0 -1", "10 1 0 6", "FFC0\n", {0xFF, 0, 0, 0, 0, 0, 0, 0}, true},
        PlacementCase{"AboveTheCellIsCut", "8 8 0 -1", "8 2 0 6", "81\n42\n", {0x42, 0, 0, 0, 0, 0, 0, 0}, true},
        PlacementCase{"LeftOfTheCellIsCut", "8 8 0 -1", "8 1 -1 0", "81\n", {0, 0, 0, 0, 0, 0, 0x02, 0}, true},
        PlacementCase{
            "EmptyPixelsOutsideAreNoCut", "8 8 0 -1", "16 1 0 0", "1800\n", {0, 0, 0, 0, 0, 0, 0x18, 0}, false},
        // A taller font: the cell is the top 8 rows of its box.
        PlacementCase{"TallFontBox", "8 16 0 -4", "8 2 0 -4", "FF\n81\n", {0, 0, 0, 0, 0, 0, 0, 0}, true},
        PlacementCase{"TallFontTop", "8 16 0 -4", "8 1 0 11", "3C\n", {0x3C, 0, 0, 0, 0, 0, 0, 0}, false},
        PlacementCase{"LowerCaseHexAndLongRows", "8 8 0 -1", "8 1 0 0", "a5ff\n", {0, 0, 0, 0, 0, 0, 0xA5, 0}, false},
        PlacementCase{"EmptyBox", "8 8 0 -1", "0 0 0 0", "", {0, 0, 0, 0, 0, 0, 0, 0}, false},
        // Offsets take every 16-bit number, however far apart the boxes.
        PlacementCase{
            "Lowest16BitOffsets", "8 8 -32768 -32768", "8 1 -32768 -32761", "81\n", {0x81, 0, 0, 0, 0, 0, 0, 0}, false},
        PlacementCase{"Highest16BitOffsetsFromTheLowest",
                      "8 8 -32768 -32768",
                      "1 1 32767 32767",
                      "80\n",
                      {0, 0, 0, 0, 0, 0, 0, 0},
                      true}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// Codes 300 and -1 are dropped without failing the read, and the glyphs need not come in order of
// code. The highest code kept is 3, so the result is 4 * 8 = 32 bytes, with code 1 at byte 8 and
// code 3 at byte 24.
TEST(Bdf, ReadsOnlyCodes0To255AndLeavesTheGapsEmpty) {
    std::string glyphs = glyph(3, "8 1 0 6", "11\n") + glyph(300, "8 1 0 6", "22\n") + glyph(-1, "8 1 0 6", "33\n") +
                         glyph(1, "8 1 0 6", "44\n");
    formats::Outcome<GlyphsRead> read = readBdf(fixtures::bytesOf(font("8 8 0 -1", glyphs)));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    Bytes expected(32, 0);
    expected[8] = 0x44;
    expected[24] = 0x11;
    EXPECT_EQ(read.value().glyphs, expected);
}

TEST(Bdf, AGlyphWithoutBbxTakesTheFontBox) {
    // The record is spelled out because glyph() always writes a BBX line.
    std::string glyphs = "STARTCHAR a\nENCODING 0\nBITMAP\n01\n02\n03\n04\n05\n06\n07\n08\nENDCHAR\n";
    formats::Outcome<GlyphsRead> read = readBdf(fixtures::bytesOf(font("8 8 0 -1", glyphs)));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
