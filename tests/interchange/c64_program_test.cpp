/*
 * Writes and reads C64 programs that carry glyphs behind a two-byte load address, and parses the
 * address from text. Glyphs go through writeC64Program and are compared with bytes put together by
 * hand; readC64Program gets hand-made bytes, so the two directions are checked apart and cannot
 * hide each other's mistakes. The address texts run as a table through one parameterized test.
 */
#include "formats/c64_program.h"

#include <gtest/gtest.h>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

TEST(C64Program, WritesTheLoadAddressLowByteFirstThenTheGlyphs) {
    Bytes glyphs = fixtures::patternGlyphs(3);
    ExportInput input{glyphs, 65, 0xFFFFFF, 0, 0x3800, "x"};
    formats::Outcome<std::vector<std::uint8_t>> written = writeC64Program(input);
    ASSERT_TRUE(written.ok());
    // 0x3800 splits into 0x00 and then 0x38.
    Bytes expected{0x00, 0x38};
    expected.insert(expected.end(), glyphs.begin(), glyphs.end());
    EXPECT_EQ(written.value(), expected);
}

TEST(C64Program, ReadsTheGlyphsAfterTheLoadAddressAndFillsAShortLastGlyph) {
    formats::Outcome<GlyphsRead> read = readC64Program(Bytes{0x00, 0x30, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(read.ok());
    // The nine bytes after the address make one whole glyph and one byte of a second, so seven
    // zeros fill it to eight.
    EXPECT_EQ(read.value().glyphs, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(C64Program, ReadsAtMost256Glyphs) {
    // 300 glyphs of 8 bytes; the 44 past the 256th are dropped without an error, leaving 256 * 8 =
    // 2048 bytes.
    Bytes program(2 + 300 * 8, 0x55);
    formats::Outcome<GlyphsRead> read = readC64Program(program);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().glyphs.size(), 2048U);
}

struct AddressCase {
    std::string text;
    std::optional<std::uint16_t> address;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << "text " << c.text; }

class LoadAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(LoadAddress, TakesDollarHexPrefixOrDecimalFrom0To65535) {
    EXPECT_EQ(parseLoadAddress(GetParam().text), GetParam().address) << GetParam().text;
}

// 65536 and $10000 are one past the range, and the twenty digits must be refused rather than wrap
// round. Spaces around the text are allowed, but not between the dollar sign and its digits.
INSTANTIATE_TEST_SUITE_P(Texts, LoadAddress,
                         testing::Values(AddressCase{"$3000", 0x3000}, AddressCase{"$ffff", 0xFFFF},
                                         AddressCase{"0x0801", 0x0801}, AddressCase{"0XC000", 0xC000},
                                         AddressCase{"12288", 12288}, AddressCase{"0", 0}, AddressCase{"65535", 65535},
                                         AddressCase{" $2000 ", 0x2000}, AddressCase{"65536", std::nullopt},
                                         AddressCase{"$10000", std::nullopt}, AddressCase{"", std::nullopt},
                                         AddressCase{"$", std::nullopt}, AddressCase{"0x", std::nullopt},
                                         AddressCase{"-1", std::nullopt}, AddressCase{"3000h", std::nullopt},
                                         AddressCase{"12a", std::nullopt}, AddressCase{"$3g00", std::nullopt},
                                         AddressCase{"99999999999999999999", std::nullopt},
                                         AddressCase{"$ 3000", std::nullopt}));

}  // namespace
