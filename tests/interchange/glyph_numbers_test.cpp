#include "formats/glyph_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NumbersCase {
    std::string text;
    std::vector<std::uint8_t> bytes;  // before the last glyph is filled up
};

void PrintTo(const NumbersCase& c, std::ostream* out) { *out << "text " << c.text; }

class GlyphNumbersRead : public testing::TestWithParam<NumbersCase> {};

TEST_P(GlyphNumbersRead, GivesTheNumbersInOrderAndFillsTheLastGlyph) {
    const formats::Outcome<GlyphsRead> numbers = parseGlyphNumbers(GetParam().text);
    ASSERT_TRUE(numbers.ok()) << numbers.problem().text;
    std::vector<std::uint8_t> expected = GetParam().bytes;
    expected.resize((expected.size() + 7) / 8 * 8, 0);
    EXPECT_EQ(numbers.value().glyphs, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notations, GlyphNumbersRead,
    testing::Values(NumbersCase{"0x18 0X3c $ff 18h 0FFh &H18 &hA0 %00011000 24 0",
                                {24, 60, 255, 24, 255, 24, 160, 24, 24, 0}},
                    NumbersCase{"255,0,1", {255, 0, 1}}, NumbersCase{"  .byte $18,$3c ; code 65\n", {0x18, 0x3C}},
                    NumbersCase{"\t!byte $01 ; 300 in a comment does not count\n", {1}},
                    NumbersCase{"; table = { 9 }\n\t.byte 1 ; 300\n", {1}},
                    NumbersCase{"db 0x01 // 999\n0x02 /* 300\n 400 */ 0x03", {1, 2, 3}},
                    NumbersCase{"#define SIZE 2048\n  # 512\nx = 1 # 7\n", {1, 7}},
                    NumbersCase{"const unsigned char font8x8_glyphs[] = { 1, 2 };", {1, 2}},
                    NumbersCase{"static const unsigned char font[2][8] = {{1, 2}, {3}};", {1, 2, 3}},
                    NumbersCase{"uint8_t font[2048] = { 0x18u, 0x3CU, 24UL, 7lu };", {0x18, 0x3C, 24, 7}},
                    NumbersCase{"font[SIZE * 8] = { 5 }; [ 9", {5}}, NumbersCase{"DATA 1,2 : REM\n", {1, 2}},
                    NumbersCase{"0x 0xg $ & %2 12x abc h18 18 ", {18}},
                    NumbersCase{"00000000000000000000000000000001", {1}},
                    NumbersCase{"1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, NumbersCase{"1;\n2", {1, 2}}));

// Fonts as other machines and tools write them: Z80 '#' hex, ACME's aliases
// of !byte and its dots-and-hashes binary, BASIC listings, C headers with
// numbers besides the array, C and Arduino binary, Amstrad hex, directives.
INSTANTIATE_TEST_SUITE_P(
    OtherMachinesAndTools, GlyphNumbersRead,
    testing::Values(
        NumbersCase{"\tdefb #18,#3C,#7E,#FF ; ZX Spectrum\n", {0x18, 0x3C, 0x7E, 0xFF}},
        NumbersCase{"#18,#3c\n#define ROWS 9\n#$10 #%11 #0x20 #&40", {0x18, 0x3C, 0x10, 3, 0x20, 0x40}},
        NumbersCase{"\t!8 $18,$3c\n\t!08 $7e\n\t!by 1\n", {0x18, 0x3C, 0x7E, 1}},
        NumbersCase{"!byte %..##...., %#######., %00.#", {0x30, 0xFE, 1}},
        NumbersCase{"10 DATA 24,60,126\n300 data 255,0\n", {24, 60, 126, 255, 0}},
        NumbersCase{"10DATA24,60\n20 data36\n30 PRINT DATAS 300\n", {24, 60, 36}},
        NumbersCase{"10 FOR I=0 TO 15:READ A:POKE 12288+I,A:NEXT\n20 DATA 1,2:REM 300\n1000 DATA 3 : PRINT 999\n",
                    {1, 2, 3}},
        NumbersCase{"const int width = 8;\nconst int height = 8;\nconst int count = 300;\n"
                    "const unsigned char font[] = { 0x18, 0x3c };\n",
                    {0x18, 0x3C}},
        NumbersCase{"const struct font f = { 8, 8, 300, { 1, 2 } };", {1, 2}},
        NumbersCase{"static const uint8_t rows[] = { 1, 2 };\nconst Font font = { 8, 8, 300, rows };", {1, 2}},
        NumbersCase{"uint8_t a[] = {1};\nuint8_t b[] = {2, 3};", {1, 2, 3}},
        NumbersCase{"int n = 300; const char f[] = { 1, 2 }; int m = 400;", {1, 2}},
        NumbersCase{"0b00011000, 0B111u, B00011000, B1, B0", {24, 7, 24, 1, 0}},
        NumbersCase{"&FF &3c &X00011000 &h10", {255, 0x3C, 24, 0x10}},
        NumbersCase{".org $3000\n org 40000\n*=$3000\n* = $c000\nprocessor 6502\n\t.byte 1\n"
                    "label equ 40000\n!to \"font.prg\", cbm\n\tdefb 2\n",
                    {1, 2}},
        NumbersCase{"font: ; a label\nBAD = 5\nBx B2 B123456789 0b 0b2", {5}}));

struct FailingCase {
    std::string text;
    std::string error;
};

void PrintTo(const FailingCase& c, std::ostream* out) { *out << "text " << c.text; }

class GlyphNumbersFail : public testing::TestWithParam<FailingCase> {};

TEST_P(GlyphNumbersFail, NamesWhatIsWrong) {
    const formats::Outcome<GlyphsRead> numbers = parseGlyphNumbers(GetParam().text);
    EXPECT_FALSE(numbers.ok());
    EXPECT_EQ(numbers.problem().kind, formats::ProblemKind::BadContent);
    EXPECT_EQ(numbers.problem().text, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GlyphNumbersFail,
    testing::Values(FailingCase{"1, 2, 256", "The number 256 is over 255."},
                    FailingCase{"$100", "The number $100 is over 255."},
                    FailingCase{"0x1FF", "The number 0x1FF is over 255."},
                    FailingCase{"%111111111", "The number %111111111 is over 255."},
                    FailingCase{"99999999999999999999999", "The number 99999999999999999999 is over 255."},
                    FailingCase{"0b100000000", "The number 0b100000000 is over 255."},
                    FailingCase{"defb #1FF", "The number #1FF is over 255."},
                    FailingCase{"int n = 300; const char f[] = { 1, 256 };", "The number 256 is over 255."},
                    FailingCase{"10 DATA 1,2,300", "The number 300 is over 255."},
                    FailingCase{"", "There are no numbers in the text."},
                    FailingCase{"*=$3000\n\t!8\n", "There are no numbers in the text."},
                    FailingCase{"; 1 2 3\n/* 4 */ words only", "There are no numbers in the text."}));

struct PaddingCase {
    std::string text;
    std::vector<std::string> notes;
};

void PrintTo(const PaddingCase& c, std::ostream* out) { *out << "text " << c.text; }

class GlyphNumbersPadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(GlyphNumbersPadding, SaysWhenTheLastGlyphIsFilledUp) {
    const formats::Outcome<GlyphsRead> numbers = parseGlyphNumbers(GetParam().text);
    ASSERT_TRUE(numbers.ok()) << numbers.problem().text;
    EXPECT_EQ(numbers.value().notes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, GlyphNumbersPadding,
    testing::Values(PaddingCase{"1,2,3,4,5,6,7,8", {}}, PaddingCase{"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", {}},
                    PaddingCase{"1",
                                {"The text holds 1 number, not a multiple of 8, so the last glyph was filled up with 7 "
                                 "empty rows."}},
                    PaddingCase{
                        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                        {"The text holds 15 numbers, not a multiple of 8, so the last glyph was filled up with 1 "
                         "empty row."}}));

TEST(GlyphNumbers, AnUnclosedCommentEndsTheText) {
    const formats::Outcome<GlyphsRead> numbers = parseGlyphNumbers("5 /* 6 7");
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers.value().glyphs, (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
