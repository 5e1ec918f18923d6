/*
 * Checks the search for character sets inside arbitrary binary data. Most tests fill a buffer with
 * noise(), write a set into it with embed() in a chosen bit order and inversion, and expect
 * findSets() to report the offset, and in the parameterized cases also the way of reading that
 * undoes the embedding. Others feed it data without a set, where the result must be empty, or read
 * single bytes through glyphsAt().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/builtin_sets.h"
#include "model/set_finder.h"

namespace {

using model::BitOrder;
using model::BuiltIn;

// A fixed seed gives the same bytes on every run with one standard library. The distribution's
// algorithm is left to the library, so another one may give other noise. It draws int because the
// standard doesn't allow a character type there.
std::vector<std::uint8_t> noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(size);
    for (auto& value : bytes) value = static_cast<std::uint8_t>(byte(generator));
    return bytes;
}

// Bit n moves to bit 7 - n, so 0x01 becomes 0x80 and 0xF0 becomes 0x0F. Applying it twice gives
// the value back, so the same function serves for writing and for reading.
std::uint8_t reversed(std::uint8_t value) {
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((value >> bit) & 1) out = static_cast<std::uint8_t>(out | (0x80 >> bit));
    }
    return out;
}

// The table written into the bytes at the offset as a file would hold it.
void embed(std::vector<std::uint8_t>& bytes, std::size_t offset, std::span<const std::uint8_t> table, BitOrder order,
           bool inverted) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint8_t value = table[i];
        if (order == BitOrder::LsbFirst) value = reversed(value);
        if (inverted) value = static_cast<std::uint8_t>(~value);
        // The buffer must already reach offset + table.size(); it is neither checked nor grown
        // here.
        bytes[offset + i] = value;
    }
}

struct EmbeddedCase {
    const char* name;
    BuiltIn set;
    BitOrder order;
    bool inverted;
    // The name of the code arrangement the search must report. It picks out the right result where
    // two arrangements score the same.
    const char* layout;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EmbeddedCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const EmbeddedCase& c, std::ostream* out) { *out << c.name; }

class FindSets : public testing::TestWithParam<EmbeddedCase> {};

TEST_P(FindSets, FindsASetHiddenInNoiseAtItsOffsetReadTheWayItIsStored) {
    const EmbeddedCase& c = GetParam();
    std::vector<std::uint8_t> bytes = noise(64 * 1024, 7);
    const std::size_t offset = 12345;  // on no boundary of any size
    embed(bytes, offset, model::builtInSet(c.set).table, c.order, c.inverted);
    const std::vector<model::FoundSet> found = model::findSets(bytes, 5, 40);
    ASSERT_FALSE(found.empty());
    // The Atari's codes are ASCII less 32, so its set also reads as ASCII 256
    // bytes earlier, scoring the same; both are offered.
    const auto set = std::find_if(found.begin(), found.end(), [&](const model::FoundSet& one) {
        return one.offset == offset && one.layout->name == c.layout;
    });
    ASSERT_NE(set, found.end());
    // The set need not come first, since another reading may tie with it, but its score must equal
    // that of the first result.
    EXPECT_EQ(set->score, found[0].score);
    EXPECT_EQ(set->bitOrder, c.order);
    EXPECT_EQ(set->inverted, c.inverted);
    EXPECT_GE(set->score, 90);
    EXPECT_EQ(model::previewLetters(bytes, *set), "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
}

// The cases cover all four combinations of bit order and inversion. Their names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSets,
    testing::Values(EmbeddedCase{"cga", BuiltIn::IbmPcCga, BitOrder::MsbFirst, false, "ascii"},
                    EmbeddedCase{"c64", BuiltIn::C64Caps, BitOrder::MsbFirst, false, "c64"},
                    EmbeddedCase{"atari", BuiltIn::AtariXl, BitOrder::MsbFirst, false, "atari"},
                    EmbeddedCase{"zx_spectrum", BuiltIn::ZxSpectrum, BitOrder::MsbFirst, false, "ascii"},
                    EmbeddedCase{"zx80", BuiltIn::Zx80, BitOrder::MsbFirst, false, "zx80"},
                    EmbeddedCase{"jupiter_ace", BuiltIn::JupiterAce, BitOrder::MsbFirst, false, "ascii"},
                    EmbeddedCase{"cga_lsb_first", BuiltIn::IbmPcCga, BitOrder::LsbFirst, false, "ascii"},
                    EmbeddedCase{"c64_inverted", BuiltIn::C64Caps, BitOrder::MsbFirst, true, "c64"},
                    EmbeddedCase{"atari_lsb_first_inverted", BuiltIn::AtariXl, BitOrder::LsbFirst, true, "atari"}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST(FindSets, ASetDrawnOtherwiseThanTheKnownOnesIsFound) {
    // The PC set in bold: no reference draws it so.
    std::array<std::uint8_t, 2048> drawn{};
    const auto& table = model::builtInSet(BuiltIn::IbmPcCga).table;
    // Each row is joined with itself moved one pixel to the right: 0x18 becomes 0x18 | 0x0C =
    // 0x1C. The lowest bit falls off and doesn't carry into the next row.
    for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i] = static_cast<std::uint8_t>(table[i] | (table[i] >> 1));
    std::vector<std::uint8_t> bytes = noise(20000, 3);
    embed(bytes, 4096, drawn, BitOrder::MsbFirst, false);
    const auto found = model::findSets(bytes, 3, 40);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].offset, 4096u);
    EXPECT_GE(found[0].score, 50);
}

TEST(FindSets, TwoSetsInOneFileAreBothFoundBestFirst) {
    std::vector<std::uint8_t> bytes = noise(16384, 5);
    embed(bytes, 1000, model::builtInSet(BuiltIn::Zx80).table, BitOrder::MsbFirst, false);
    embed(bytes, 8000, model::builtInSet(BuiltIn::IbmPc866).table, BitOrder::MsbFirst, false);
    const auto found = model::findSets(bytes, 10, 50);
    // A glyph takes 8 bytes, so code 32 of the set at 8000 begins at 8000 + 32 * 8 = 8256, the
    // second offset expected.
    std::vector<std::size_t> offsets(found.size());
    std::transform(found.begin(), found.end(), offsets.begin(), [](const auto& one) { return one.offset; });
    // The PC set reads as Atari codes too, from its code 32 on.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{8000, 8256, 1000}));
    // The strict comparison lets neighbours with equal scores pass as sorted.
    EXPECT_TRUE(
        std::is_sorted(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.score > b.score; }));
}

TEST(FindSets, NothingIsFoundWhereNoSetIs) {
    // Seven bytes are less than one glyph, the two constant buffers hold no shapes, and the
    // mebibyte of noise gives chance matches many places to turn up.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(7, 0), std::vector<std::uint8_t>(65536, 0),
          std::vector<std::uint8_t>(65536, 0xFF), noise(1 << 20, 11)}) {
        EXPECT_TRUE(model::findSets(bytes, 10, 40).empty()) << bytes.size() << " bytes";
    }
}

TEST(GlyphsAt, ReadsInTheBitOrderAndInversionAsked) {
    const std::vector<std::uint8_t> bytes{0x01, 0x80, 0xF0};
    std::array<std::uint8_t, 4> into{};
    // The array asks for one byte more than the data holds, and the missing one reads as 0.
    model::glyphsAt(bytes, 0, BitOrder::LsbFirst, false, into);
    EXPECT_EQ(into, (std::array<std::uint8_t, 4>{0x80, 0x01, 0x0F, 0x00}));
    model::glyphsAt(bytes, 1, BitOrder::MsbFirst, true, into);
    // Reading starts at 0x80, which inverts to 0x7F. The two bytes past the end count as 0 before
    // the inversion, so they come out as 0xFF.
    EXPECT_EQ(into, (std::array<std::uint8_t, 4>{0x7F, 0x0F, 0xFF, 0xFF}));
}

}  // namespace
