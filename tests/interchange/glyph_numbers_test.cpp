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
    const formats::Outcome<std::vector<std::uint8_t>> numbers = parseGlyphNumbers(GetParam().text);
    ASSERT_TRUE(numbers.ok()) << numbers.problem().text;
    std::vector<std::uint8_t> expected = GetParam().bytes;
    expected.resize((expected.size() + 7) / 8 * 8, 0);
    EXPECT_EQ(numbers.value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notations, GlyphNumbersRead,
    testing::Values(NumbersCase{"0x18 0X3c $ff 18h 0FFh &H18 &hA0 %00011000 24 0",
                                {24, 60, 255, 24, 255, 24, 160, 24, 24, 0}},
                    NumbersCase{"255,0,1", {255, 0, 1}}, NumbersCase{"  .byte $18,$3c ; code 65\n", {0x18, 0x3C}},
                    NumbersCase{"\t!byte $01 ; 300 in a comment does not count\n", {1}},
                    NumbersCase{"db 0x01 // 999\n0x02 /* 300\n 400 */ 0x03", {1, 2, 3}},
                    NumbersCase{"#define SIZE 2048\n  # 512\nx = 1 # 7\n", {1, 7}},
                    NumbersCase{"const unsigned char font8x8_glyphs[] = { 1, 2 };", {1, 2}},
                    NumbersCase{"static const unsigned char font[2][8] = {{1, 2}, {3}};", {1, 2, 3}},
                    NumbersCase{"uint8_t font[2048] = { 0x18u, 0x3CU, 24UL, 7lu };", {0x18, 0x3C, 24, 7}},
                    NumbersCase{"font[SIZE * 8] = { 5 }; [ 9", {5}}, NumbersCase{"DATA 1,2 : REM\n", {1, 2}},
                    NumbersCase{"0x 0xg $ & %2 12x abc h18 18 ", {18}},
                    NumbersCase{"00000000000000000000000000000001", {1}},
                    NumbersCase{"1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, NumbersCase{"1;\n2", {1, 2}}));

struct FailingCase {
    std::string text;
    std::string error;
};

void PrintTo(const FailingCase& c, std::ostream* out) { *out << "text " << c.text; }

class GlyphNumbersFail : public testing::TestWithParam<FailingCase> {};

TEST_P(GlyphNumbersFail, NamesWhatIsWrong) {
    const formats::Outcome<std::vector<std::uint8_t>> numbers = parseGlyphNumbers(GetParam().text);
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
                    FailingCase{"", "There are no numbers in the text."},
                    FailingCase{"; 1 2 3\n/* 4 */ words only", "There are no numbers in the text."}));

TEST(GlyphNumbers, AnUnclosedCommentEndsTheText) {
    const formats::Outcome<std::vector<std::uint8_t>> numbers = parseGlyphNumbers("5 /* 6 7");
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers.value(), (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
