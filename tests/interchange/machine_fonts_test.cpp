// BBC Micro soft fonts and ZX Spectrum +3DOS files: the bytes the writers
// give, the glyphs the readers take, and the +3DOS load address.
#include "formats/machine_fonts.h"

#include <gtest/gtest.h>

#include "formats/format_registry.h"
#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

// Starting at code 254 makes the second glyph land on 255, the highest code that fits the
// sequence's single code byte.
TEST(BbcSoftFont, WritesVdu23CodeAndRowsForEachGlyph) {
    const Bytes glyphs = fixtures::patternGlyphs(2);
    const formats::Outcome<std::vector<std::uint8_t>> written = writeBbcSoftFont(ExportInput{glyphs, 254});
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), fixtures::bbcSoftFont(254, glyphs));
    // A sequence is 2 + 8 = 10 bytes long, so the second one opens at offset 10 with its own 23
    // and has its code at 11. These two checks stand apart from the fixture, which builds the
    // expected bytes as a whole.
    EXPECT_EQ(written.value()[10], 23);
    EXPECT_EQ(written.value()[11], 255);
}

// The stream gives glyph 2 at code 66 first, then glyphs 0 and 1 at 64 and 65. A reader that
// appended glyphs as they came, rather than placing each at code * 8, would fail here. The result
// starts at code 0, so 64 empty glyphs come before the three: 67 * 8 = 536 bytes.
TEST(BbcSoftFont, ReadsEachGlyphAtItsCodeInAnyOrderWithTheGapsEmpty) {
    const Bytes glyphs = fixtures::patternGlyphs(3);
    Bytes stream = fixtures::bbcSoftFont(66, Bytes(glyphs.begin() + 16, glyphs.end()));
    const Bytes first = fixtures::bbcSoftFont(64, Bytes(glyphs.begin(), glyphs.begin() + 16));
    stream.insert(stream.end(), first.begin(), first.end());
    const formats::Outcome<GlyphsRead> read = readBbcSoftFont(stream);
    ASSERT_TRUE(read.ok());
    Bytes expected(64 * 8, 0);
    expected.insert(expected.end(), glyphs.begin(), glyphs.end());
    EXPECT_EQ(read.value().glyphs, expected);
    EXPECT_TRUE(read.value().notes.empty());
}

// Both sequences name code 0, so the result stays one glyph long: the second overwrites the first
// and is not added after it.
TEST(BbcSoftFont, ACodeGivenTwiceKeepsTheLaterGlyphAndSaysSo) {
    Bytes stream = fixtures::bbcSoftFont(0, Bytes(8, 0xAA));
    const Bytes again = fixtures::bbcSoftFont(0, Bytes(8, 0x55));
    stream.insert(stream.end(), again.begin(), again.end());
    const formats::Outcome<GlyphsRead> read = readBbcSoftFont(stream);
    EXPECT_EQ(read.value().glyphs, Bytes(8, 0x55));
    EXPECT_EQ(read.value().notes,
              std::vector<std::string>{"1 code is given more than once; the last glyph of each was kept."});
}

TEST(Plus3Code, WritesTheHeaderOfCodeWithItsLengthsLoadAddressAndChecksum) {
    const Bytes glyphs = fixtures::patternGlyphs(96);
    ExportInput input{glyphs, 32};
    // The address has to be the one that plus3File puts in its header, or the comparison of whole
    // files at the end fails. The writer stores it as given: the first code of 32 adds nothing
    // here.
    input.loadAddress = 64000;
    const formats::Outcome<std::vector<std::uint8_t>> written = writePlus3Code(input);
    ASSERT_TRUE(written.ok());
    const Bytes& file = written.value();
    ASSERT_EQ(file.size(), 128U + 768U);
    EXPECT_EQ(fixtures::textOf(Bytes(file.begin(), file.begin() + 8)), "PLUS3DOS");
    // Numbers are little-endian. The file length 128 + 768 = 896 is 0x380, hence 0x80, 0x03, 0, 0
    // at offset 11; the type 3 is at 15; the code length 768 is 0x00, 0x03 at 16; the address
    // 64000 is 0xFA00, so 0x00, 0xFA at 18.
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 23),
              (Bytes{0x1A, 1, 0, 0x80, 0x03, 0, 0, 3, 0x00, 0x03, 0x00, 0xFA, 0x00, 0x80, 0}));
    EXPECT_EQ(Bytes(file.begin() + 23, file.begin() + 127), Bytes(104, 0));
    // Summed here from the written bytes, so the checksum is tested without the fixture's own sum.
    // One byte holds it, so only the remainder modulo 256 is kept.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum += file[i];
    EXPECT_EQ(file[127], sum % 256);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), glyphs);
    EXPECT_EQ(file, fixtures::plus3File(glyphs));
}

// glyphBytesRead is codeBytes rounded up to a whole glyph of 8 and held to 2048. The notes must
// match in text, number and order; an empty list means that the read has to be silent.
struct Plus3ReadCase {
    std::string what;
    std::size_t codeBytes;
    std::size_t glyphBytesRead;
    std::vector<std::string> notes;
};

// GoogleTest finds this by its name and the argument's type, and shows the case's name in place of
// a dump of its bytes.
void PrintTo(const Plus3ReadCase& c, std::ostream* out) { *out << c.what; }

class Plus3Read : public testing::TestWithParam<Plus3ReadCase> {};

TEST_P(Plus3Read, GivesTheCodeFromCodeZeroAndSaysWhatItFilledOrLeft) {
    // One glyph more than the whole ones guarantees enough bytes to cut from: 770 / 8 + 1 = 97
    // glyphs give 776 bytes, of which 770 are taken.
    const Bytes code = fixtures::patternGlyphs(GetParam().codeBytes / 8 + 1);
    const Bytes taken(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(GetParam().codeBytes));
    const formats::Outcome<GlyphsRead> read = readPlus3Code(fixtures::plus3File(taken));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    // Cut first, then padded: 4096 bytes become 2048 and stay so, while 770 are kept whole and the
    // resize adds 6 zero rows to make 776.
    Bytes expected(taken.begin(),
                   taken.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(taken.size(), 2048)));
    expected.resize(GetParam().glyphBytesRead, 0);
    EXPECT_EQ(read.value().glyphs, expected);
    EXPECT_EQ(read.value().notes, GetParam().notes);
}

// The last function turns each name into part of a test's name, so names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Plus3Read,
    testing::Values(Plus3ReadCase{"spectrum_chars", 768, 768, {}}, Plus3ReadCase{"whole_set", 2048, 2048, {}},
                    Plus3ReadCase{"short_last_glyph",
                                  770,
                                  776,
                                  {"The CODE's 770 bytes are no multiple of 8, so the last glyph was filled up with 6 "
                                   "empty rows."}},
                    Plus3ReadCase{
                        "past_256_glyphs",
                        4096,
                        2048,
                        {"The CODE holds 4096 bytes; the first 256 glyphs came in and 2048 bytes were left."}}),
    [](const testing::TestParamInfo<Plus3ReadCase>& info) { return info.param.what; });

// A problem that is not empty marks a text that must be refused; loadAddress is then not compared,
// and its 0 is a filler.
struct AddressCase {
    std::string text;
    int firstCode;
    std::size_t glyphs;
    std::uint16_t loadAddress;  // the first glyph's, where the text suits the glyphs
    std::string problem;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.text << " for code " << c.firstCode; }

class Plus3LoadAddress : public testing::TestWithParam<AddressCase> {};

// The text is the address where code 0 would lie, so the load address is that plus 8 bytes for
// each code before the first. The test relies on the load address being the first option of the
// plus3 format.
TEST_P(Plus3LoadAddress, IsTheAddressOfCodeZeroAsCharsHoldsIt) {
    const FormatOption& option = formatNamed("plus3")->options[0];
    const Bytes glyphs(GetParam().glyphs * 8, 0);
    ExportInput input{glyphs, GetParam().firstCode};
    EXPECT_EQ(option.apply(GetParam().text, input), GetParam().problem);
    if (GetParam().problem.empty()) {
        EXPECT_EQ(input.loadAddress, GetParam().loadAddress);
    }
}

// With first code 32, 63488 becomes 63488 + 32 * 8 = 63744. A full set at 63488 ends exactly at
// 65535, the last address there is; at 64000, code 255 would start at 64000 + 2040 = 66040 and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Plus3LoadAddress,
    testing::Values(
        AddressCase{"63488", 32, 96, 63744, ""}, AddressCase{"63488", 0, 256, 63488, ""},
        AddressCase{"$F800", 0, 1, 0xF800, ""}, AddressCase{"64000", 32, 96, 64256, ""},
        AddressCase{"64000", 0, 256, 0, "is no address for these glyphs: code 255 would lie past 65535 ($FFFF)"},
        AddressCase{"CHARS", 0, 1, 0, "is no address: type decimal, $ and hex, or 0x and hex, from 0 to 65535"}));

}  // namespace
