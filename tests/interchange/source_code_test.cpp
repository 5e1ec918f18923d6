/*
 * Checks the writer that turns glyphs into source text in five dialects, and the one reader that
 * takes them all. Glyph bytes go into writeSource with a first code and a name; the text is
 * compared or searched, and in the round trips readSource gets it back without being told the
 * dialect. Further tests feed the reader plain text of their own, to fix the limit of 256 glyphs
 * and what happens to a short last glyph.
 */
#include "formats/source_code.h"

#include <gtest/gtest.h>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

struct DialectCase {
    SourceDialect dialect;
    std::string text;
};

// GoogleTest calls this to print a parameter, where it would otherwise show raw bytes; the dialect
// appears as its number.
void PrintTo(const DialectCase& c, std::ostream* out) { *out << "dialect " << static_cast<int>(c.dialect); }

class SourceDialects : public testing::TestWithParam<DialectCase> {};

// The second glyph starts with 0xFF and ends with 0x01, so bytes in the wrong order show.
const Bytes twoGlyphs{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0x01};

TEST_P(SourceDialects, WritesALineAGlyphUnderAHeaderAndReadsBack) {
    // The hyphen in my-font has to become an underscore, as a C name cannot hold one.
    formats::Outcome<std::vector<std::uint8_t>> written =
        writeSource(ExportInput{twoGlyphs, 65, 0xFFFFFF, 0, 0, "my-font"}, GetParam().dialect);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(fixtures::textOf(written.value()), GetParam().text);
    formats::Outcome<GlyphsRead> read = readSource(written.value());
    ASSERT_TRUE(read.ok()) << read.problem().text;
    // The text also holds numbers that are no glyph bytes: the count, the size and the codes in
    // its comments. Equal glyphs show that the reader leaves those out.
    EXPECT_EQ(read.value().glyphs, twoGlyphs);
}

// In C the comma stands before the comment and is missing after the last byte, while the assembler
// lines have none at their end. The assembler dialects differ only in the directive and in $ or 0x
// before the hex numbers.
INSTANTIATE_TEST_SUITE_P(
    Dialects, SourceDialects,
    testing::Values(DialectCase{SourceDialect::C,
                                "/* 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 65 to 66 (first code 65) */\n"
                                "const unsigned char my_font_glyphs[] = {\n"
                                "    0x18, 0x3c, 0x66, 0x7e, 0x66, 0x66, 0x66, 0x00,  /* code 65 */\n"
                                "    0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01  /* code 66 */\n"
                                "};\n"},
                    DialectCase{SourceDialect::Mos6502,
                                "; 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 65 to 66 (first code 65)\n"
                                "my_font_glyphs:\n"
                                "\t.byte $18,$3c,$66,$7e,$66,$66,$66,$00 ; code 65\n"
                                "\t.byte $ff,$00,$00,$00,$00,$00,$00,$01 ; code 66\n"},
                    DialectCase{SourceDialect::Acme,
                                "; 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 65 to 66 (first code 65)\n"
                                "my_font_glyphs:\n"
                                "\t!byte $18,$3c,$66,$7e,$66,$66,$66,$00 ; code 65\n"
                                "\t!byte $ff,$00,$00,$00,$00,$00,$00,$01 ; code 66\n"},
                    DialectCase{SourceDialect::Z80,
                                "; 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 65 to 66 (first code 65)\n"
                                "my_font_glyphs:\n"
                                "\tdefb $18,$3c,$66,$7e,$66,$66,$66,$00 ; code 65\n"
                                "\tdefb $ff,$00,$00,$00,$00,$00,$00,$01 ; code 66\n"},
                    DialectCase{SourceDialect::Nasm,
                                "; 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 65 to 66 (first code 65)\n"
                                "my_font_glyphs:\n"
                                "\tdb 0x18,0x3c,0x66,0x7e,0x66,0x66,0x66,0x00 ; code 65\n"
                                "\tdb 0xff,0x00,0x00,0x00,0x00,0x00,0x00,0x01 ; code 66\n"}));

// A name that starts with a digit or an underscore gets font_ in front: 8x8 becomes
// font_8x8_glyphs, and _x becomes font_ + _x + _glyphs, hence the two underscores. The search
// includes a newline on both sides, so the label must have a line to itself.
TEST(SourceCode, LabelsStartWithALetterAndEndInGlyphs) {
    Bytes glyph(8, 0);
    for (auto [name, label] : {std::pair{"8x8", "font_8x8_glyphs:"}, std::pair{"", "font__glyphs:"},
                               std::pair{"a", "a_glyphs:"}, std::pair{"_x", "font__x_glyphs:"}}) {
        std::string text =
            fixtures::textOf(writeSource(ExportInput{glyph, 0, 0, 0, 0, name}, SourceDialect::Z80).value());
        EXPECT_NE(text.find(std::string("\n") + label + "\n"), std::string::npos) << text;
    }
}

TEST(SourceCode, AWholeSetReadsBackInEveryDialect) {
    Bytes glyphs = fixtures::builtInSet("c64.bin");
    for (SourceDialect dialect :
         {SourceDialect::C, SourceDialect::Mos6502, SourceDialect::Acme, SourceDialect::Z80, SourceDialect::Nasm}) {
        formats::Outcome<std::vector<std::uint8_t>> written =
            writeSource(ExportInput{glyphs, 0, 0, 0, 0, "c64"}, dialect);
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(readSource(written.value()).value().glyphs, glyphs);
    }
}

TEST(SourceCode, ReadsAtMost256Glyphs) {
    std::string text;
    // 2100 numbers are 52 more than the 2048 of 256 glyphs: six whole glyphs and four rows of
    // another.
    for (int i = 0; i < 2100; ++i) text += "1,";
    formats::Outcome<GlyphsRead> read = readSource(fixtures::bytesOf(text));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().glyphs, Bytes(2048, 1));
    // The short glyph after the 256th is not read, so nothing is said of it.
    EXPECT_EQ(read.value().notes, std::vector<std::string>{});
}

TEST(SourceCode, AShortLastGlyphIsFilledUpAndSaid) {
    // Here # marks a hex number, and the 65 in the comment must not count. Three numbers leave 8 -
    // 3 = 5 rows to fill with zeros.
    formats::Outcome<GlyphsRead> read = readSource(fixtures::bytesOf("\tdefb #18,#3C,#7E ; code 65\n"));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, (Bytes{0x18, 0x3C, 0x7E, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read.value().notes,
              std::vector<std::string>{
                  "The text holds 3 numbers, not a multiple of 8, so the last glyph was filled up with 5 empty rows."});
}

}  // namespace
