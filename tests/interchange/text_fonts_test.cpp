// yaff, hexdraw, Unifont hex and BASIC listings: what the writers write,
// what the readers take from files of other programs, and the glyphs they
// place by code.
#include "formats/text_fonts.h"

#include <gtest/gtest.h>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

// The glyph most cases here use, in each format's own spelling: its first row 0x18 is 00011000,
// drawn as ...@@... in yaff and ---##--- in hexdraw, and 24 in a BASIC listing.
const Bytes letterA{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};
// The top row is full and the bottom row has just its two ends, so a glyph turned upside down
// shows.
const Bytes bar{0xFF, 0, 0, 0, 0, 0, 0, 0x81};

// Gives letterA as yaff rows. Four spaces are what the writer puts before a row; a case passes two
// to check that the reader takes another indent.
std::string yaffRows(std::string_view indent = "    ") {
    std::string rows;
    for (std::string_view row :
         {"...@@...", "..@@@@..", ".@@..@@.", ".@@@@@@.", ".@@..@@.", ".@@..@@.", ".@@..@@.", "........"}) {
        rows += std::string(indent) + std::string(row) + "\n";
    }
    return rows;
}

// The rows of letterA in hexdraw, each after a tab. Joined to "0041:" the first row shares the
// line with the code; joined to "01:\n" all the rows stand below it.
const std::string drawnA =
    "\t---##---\n\t--####--\n\t-##--##-\n\t-######-\n\t-##--##-\n\t-##--##-\n\t-##--##-\n\t--------\n";

// Makes count blank glyphs and puts the rows at the code: glyphsAt(1, letterA, 2) is eight zeros
// and then the letter. The code has to be below count, or the copy runs past the end.
Bytes glyphsAt(std::size_t code, const Bytes& rows, std::size_t count) {
    Bytes glyphs(count * 8, 0);
    std::copy(rows.begin(), rows.end(), glyphs.begin() + static_cast<std::ptrdiff_t>(code * 8));
    return glyphs;
}

// Also serves to put a glyph at a higher code: glyphsAt(2, letterA, 0xE9) fills codes 0 to 0xE8,
// so what is joined to it lands at 0xE9.
Bytes concatenated(const Bytes& first, const Bytes& second) {
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

TEST(TextFonts, TheWritersWriteTheirLayout) {
    // The first code 65 shows as 0x41 in yaff and as 0041 in hexdraw and Unifont hex. The BASIC
    // listing carries no codes, just DATA lines numbered in tens.
    const Bytes glyphs = concatenated(letterA, bar);
    const ExportInput input{glyphs, 65, 0xFFFFFF, 0, 0x3000, "font"};
    EXPECT_EQ(fixtures::textOf(writeYaff(input).value()),
              "name: font\nspacing: character-cell\n\n0x41:\n" + yaffRows() +
                  "\n0x42:\n    @@@@@@@@\n    ........\n    ........\n    ........\n    ........\n    ........\n"
                  "    ........\n    @......@\n");
    EXPECT_EQ(fixtures::textOf(writeHexdraw(input).value()),
              "0041:" + drawnA +
                  "\n0042:\t########\n\t--------\n\t--------\n\t--------\n\t--------\n\t--------\n\t--------\n"
                  "\t#------#\n\n");
    EXPECT_EQ(fixtures::textOf(writeUnifontHex(input).value()), "0041:183C667E66666600\n0042:FF00000000000081\n");
    EXPECT_EQ(fixtures::textOf(writeBasicListing(input).value()),
              "10 DATA 24,60,102,126,102,102,102,0\n20 DATA 255,0,0,0,0,0,0,129\n");
}

struct ReadCase {
    std::string what;
    // The reader to call, so that one test body serves all four formats.
    formats::Outcome<GlyphsRead> (*read)(std::span<const std::uint8_t>);
    std::string text;
    Bytes glyphs;
    std::vector<std::string> notes;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class TextRead : public testing::TestWithParam<ReadCase> {};

// The glyphs are compared whole, so the length has to match as well: it reaches to the highest
// code taken, with blank glyphs for codes not given. The notes must match in number and order, and
// a case without notes demands that the reader has nothing to say.
TEST_P(TextRead, GivesTheGlyphsAtTheirCodesWithItsNotes) {
    formats::Outcome<GlyphsRead> read = GetParam().read(fixtures::bytesOf(GetParam().text));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, GetParam().glyphs);
    EXPECT_EQ(read.value().notes, GetParam().notes);
}

// The later glyph wins. The yaff case gives code 0 first as 0x00 with an empty glyph, then as 0
// with the letter, and the letter stays.
const std::string twiceNote = "1 code is given more than once; the last glyph of each was kept.";

// A yaff code may be written 0x02, 3 or 0o1, and a lone - is an empty glyph. Beside glyphs with
// codes, one labelled by character only is skipped; in a font of characters only, those up to
// U+00FF serve as codes. Unifont codes are hex without a prefix, so 41 is 65. Its 16 digits make 8
// rows of 8 pixels; 32 digits are 8 x 16, skipped and named in the note. In BASIC, line numbers
// such as 1010 are no data, data may be lower case, and &HFF is hex.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRead,
    testing::Values(
        ReadCase{"yaff_properties_comments_and_own_properties",
                 readYaff,
                 "# a comment\nname: Test\nnotice:\n    Two lines\n    of notice.\n\n0x02:\n" + yaffRows() +
                     "    left-bearing: 0\n\n# another\n3:\n" + yaffRows("  ") + "\n0o1:\n    -\n",
                 concatenated(concatenated(Bytes(16, 0), letterA), letterA),
                 {}},
        ReadCase{"yaff_labels_of_one_glyph_and_characters_beside_codes",
                 readYaff,
                 "0x01:\nu+0041:\n'A':\n" + yaffRows() + "u+0000:\n" + yaffRows(),
                 glyphsAt(1, letterA, 2),
                 {"1 glyph without a code from 0 to 255 was skipped."}},
        ReadCase{"yaff_of_characters_only",
                 readYaff,
                 "u+0002:\n" + yaffRows() + "'\xC3\xA9':\n" + yaffRows() + "u+4E00:\n    @\n",
                 concatenated(glyphsAt(2, letterA, 0xE9), letterA),
                 {"The font labels its glyphs by character only; those of U+0000 to U+00FF came in at those codes.",
                  "1 glyph without a code from 0 to 255 was skipped."}},
        ReadCase{"yaff_code_twice", readYaff, "0x00:\n    -\n0:\n" + yaffRows(), letterA, {twiceNote}},
        ReadCase{"hexdraw_as_unifont_writes_it",
                 readHexdraw,
                 "0001:" + drawnA + "\n0000:" + drawnA + "\n",
                 concatenated(letterA, letterA),
                 {}},
        ReadCase{"hexdraw_rows_below_the_code",
                 readHexdraw,
                 "01:\n" + drawnA + "0100:\n" + drawnA,
                 glyphsAt(1, letterA, 2),
                 {"1 glyph with a code over 255 was skipped."}},
        ReadCase{"hexdraw_of_mixed_sizes",
                 readHexdraw,
                 "0000:" + drawnA + "0041:\t--------\n\t--------\n\n",
                 letterA,
                 {"1 glyph of another size than 8 x 8 (such as 8 x 2) was skipped."}},
        ReadCase{"hex_of_8x8",
                 readUnifontHex,
                 "0002:183c667e66666600\r\n\n41:FF00000000000081\n",
                 concatenated(glyphsAt(2, letterA, 0x41), bar),
                 {}},
        ReadCase{"hex_beside_unifont_glyphs",
                 readUnifontHex,
                 "0000:183C667E66666600\n0001:" + std::string(32, '0') + "\n0002:" + std::string(64, 'F') +
                     "\n10000:183C667E66666600\n",
                 letterA,
                 {"2 glyphs of another size than 8 x 8 (such as 8 x 16) were skipped.",
                  "1 glyph with a code over 255 was skipped."}},
        ReadCase{"hex_code_twice", readUnifontHex, "00:FF00000000000081\n00:183C667E66666600\n", letterA, {twiceNote}},
        ReadCase{"basic_line_numbers_past_255",
                 readBasicListing,
                 "1000 REM font\n1010 DATA 24,60,102,126\n1020 data 102,102,102,0\n2000 DATA &HFF,0,0,0,0,0,0,129\n",
                 concatenated(letterA, bar),
                 {}},
        ReadCase{"yaff_after_a_byte_order_mark", readYaff, "\xEF\xBB\xBFname: x\n0x00:\n" + yaffRows(), letterA, {}},
        ReadCase{"basic_after_a_byte_order_mark",
                 readBasicListing,
                 "\xEF\xBB\xBF"
                 "10 DATA 24,60,102,126,102,102,102,0\n",
                 letterA,
                 {}},
        ReadCase{"basic_short_last_glyph",
                 readBasicListing,
                 "10 DATA 255\n",
                 Bytes{255, 0, 0, 0, 0, 0, 0, 0},
                 {"The text holds 1 number, not a multiple of 8, so the last glyph was filled up with 7 empty rows."}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.what; });

}  // namespace
