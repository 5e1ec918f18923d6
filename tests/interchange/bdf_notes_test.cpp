// What a BDF read tells the user of a font it read though not as it was: the
// glyphs cut to the 8 x 8 cell with the font's own cell size, a CHARS count
// the glyphs do not bear out, codes given twice.
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "interchange_fixtures.h"

namespace {

// The box is the four BBX numbers: width, height, then the x and y offset of the lower left
// corner. ENDCHAR follows the rows directly, so they must end with a newline of their own.
std::string glyphOf(int code, std::string_view box, std::string_view rows) {
    return "STARTCHAR g\nENCODING " + std::to_string(code) + "\nBBX " + std::string(box) + "\nBITMAP\n" +
           std::string(rows) + "ENDCHAR\n";
}

// The FF row touches both side edges of the cell and the first row has ink, so moving the box by
// one column or one row up pushes set pixels out.
const std::string eightRows = "18\n3C\n7E\nFF\n18\n18\n18\n18\n";
const std::string sixteenRows = eightRows + eightRows;

// chars is written as given and not counted from glyphs, so a case can make CHARS disagree with
// what follows.
std::string fontOf(std::string_view box, int chars, const std::string& glyphs) {
    return "STARTFONT 2.1\nFONTBOUNDINGBOX " + std::string(box) + "\nCHARS " + std::to_string(chars) + "\n" + glyphs +
           "ENDFONT\n";
}

// what also becomes the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct NoteCase {
    std::string what;
    std::string font;
    std::vector<std::string> notes;
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.what; }

class BdfNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(BdfNotes, SayWhatTheReadChanged) {
    const formats::Outcome<GlyphsRead> read = readBdf(fixtures::bytesOf(GetParam().font));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().notes, GetParam().notes);
}

// The box equals the font box, so rows 0 to 7 fill the cell and the inked rows 8 to 15 are lost.
std::string tallGlyphs(int count) {
    std::string glyphs;
    for (int code = 0; code < count; ++code) glyphs += glyphOf(code, "8 16 0 -4", sixteenRows);
    return glyphs;
}

// In the 8 by 16 font the third glyph is blank, so CHARS 3 holds while just 2 glyphs count as cut.
// In the last case the y offset 1 lifts code 2's second glyph by one row, and its top row 18 falls
// outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, BdfNotes,
    testing::Values(
        NoteCase{
            "as_it_was", fontOf("8 8 0 0", 2, glyphOf(1, "8 8 0 0", eightRows) + glyphOf(2, "8 8 0 0", eightRows)), {}},
        NoteCase{"a_font_of_8_by_16",
                 fontOf("8 16 0 -4", 3, tallGlyphs(2) + glyphOf(2, "8 2 0 10", "00\n00\n")),
                 {"The font's cells are 8 x 16 pixels, not 8 x 8: 2 glyphs lost the set pixels outside the top left 8 "
                  "x 8."}},
        NoteCase{"one_glyph_out_of_an_8_by_8_cell",
                 fontOf("8 8 0 0", 1, glyphOf(1, "8 8 1 0", eightRows)),
                 {"1 glyph had set pixels outside the 8 x 8 cell, which were cut."}},
        NoteCase{"more_chars_than_glyphs",
                 fontOf("8 8 0 0", 5, glyphOf(1, "8 8 0 0", eightRows)),
                 {"The font's CHARS says it holds 5 glyphs, but 1 was found."}},
        // Glyphs past code 255 count, though they are not read.
        NoteCase{"fewer_chars_than_glyphs",
                 fontOf("8 8 0 0", 1, glyphOf(1, "8 8 0 0", eightRows) + glyphOf(300, "8 8 0 0", eightRows)),
                 {"The font's CHARS says it holds 1 glyph, but 2 were found."}},
        NoteCase{"a_code_twice",
                 fontOf("8 8 0 0", 3,
                        glyphOf(65, "8 8 0 0", eightRows) + glyphOf(66, "8 8 0 0", eightRows) +
                            glyphOf(65, "8 8 0 0", eightRows)),
                 {"The code 65 is given to more than one glyph; the last glyph of each was kept."}},
        NoteCase{"codes_twice_and_a_cut",
                 fontOf("8 8 0 0", 4,
                        glyphOf(1, "8 8 0 0", eightRows) + glyphOf(1, "8 8 0 0", eightRows) +
                            glyphOf(2, "8 8 0 0", eightRows) + glyphOf(2, "8 8 0 1", eightRows)),
                 {"1 glyph had set pixels outside the 8 x 8 cell, which were cut.",
                  "The codes 1, 2 are given to more than one glyph; the last glyph of each was kept."}}),
    [](const testing::TestParamInfo<NoteCase>& info) { return info.param.what; });

// The second glyph is one row at height 7, the top of this font box. Zeros in the other seven rows
// show that it replaces the first glyph instead of being drawn over it.
TEST(BdfNotes, TheLastGlyphOfACodeGivenTwiceIsKept) {
    const std::string font = fontOf("8 8 0 0", 2, glyphOf(65, "8 8 0 0", eightRows) + glyphOf(65, "8 1 0 7", "81\n"));
    const formats::Outcome<GlyphsRead> read = readBdf(fixtures::bytesOf(font));
    ASSERT_TRUE(read.ok());
    const std::vector<std::uint8_t> glyph(read.value().glyphs.begin() + 65 * 8, read.value().glyphs.begin() + 66 * 8);
    EXPECT_EQ(glyph, (std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
