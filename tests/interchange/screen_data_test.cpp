// The C64 program's layout of a screen's blocks, and the source text's
// labels; the bytes themselves are checked by the assemblers
// (tests/cli/tools/screen_tools_test.sh).
#include <gtest/gtest.h>

#include <string>

#include "formats/screen_data.h"

namespace {

// A layout gives an address each for charset, screen and colours. A colour address in colour RAM,
// $D800 to $DBFF, is where the colours are copied to, so the data itself is placed right behind
// the higher of the other two blocks. An address outside it, such as $4000, is where the data
// lies.
TEST(ScreenProgram, PlacesTheBlocksAtTheirAddresses) {
    struct Case {
        const char* name;
        ProgramLayout layout;
        std::size_t charset;
        std::size_t screen;
        ProgramBlocks expected;
    };
    // By default the charset ends at $3000 + $800 = $3800; the 1000 colour bytes ($3E8) start
    // there, and end is $3BE8, one past the last byte. The lowest block, here the screen, gives
    // first. With the screen at $4000 the colours follow it at $43E8. The ZX-sized case has $200
    // and $300 bytes: $8000 + $200 = $8200, and $300 more is $8500. $D7FF - 999 is $D418, whose
    // 1000 bytes stop just below $D800.
    const Case cases[] = {
        {"the defaults: colour data after the charset", {}, 2048, 1000, {0x3000, 0x0400, 0x3800, 0x0400, 0x3BE8}},
        {"colour RAM's last byte copies too",
         {0x3000, 0x0400, 0xDBFF},
         2048,
         1000,
         {0x3000, 0x0400, 0x3800, 0x0400, 0x3BE8}},
        {"after the screen where it lies higher",
         {0x2000, 0x4000, 0xD800},
         2048,
         1000,
         {0x2000, 0x4000, 0x43E8, 0x2000, 0x47D0}},
        {"colour data at its own address",
         {0x3000, 0x0400, 0x4000},
         2048,
         1000,
         {0x3000, 0x0400, 0x4000, 0x0400, 0x43E8}},
        {"below colour RAM is an address",
         {0x3000, 0x0400, 0xD7FF - 999},
         2048,
         1000,
         {0x3000, 0x0400, 0xD7FF - 999, 0x0400, 0xD800}},
        {"a ZX-sized screen", {0x8000, 0x7000, 0xD800}, 512, 768, {0x8000, 0x7000, 0x8200, 0x7000, 0x8500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formats::Outcome<ProgramBlocks> blocks = programBlocks(c.charset, c.screen, c.layout);
        ASSERT_TRUE(blocks.ok()) << blocks.problem().text;
        EXPECT_EQ(blocks.value().charset, c.expected.charset);
        EXPECT_EQ(blocks.value().screen, c.expected.screen);
        EXPECT_EQ(blocks.value().colours, c.expected.colours);
        EXPECT_EQ(blocks.value().first, c.expected.first);
        EXPECT_EQ(blocks.value().end, c.expected.end);
    }
}

TEST(ScreenProgram, RefusesBlocksThatOverlapOrRunPastTheEnd) {
    struct Case {
        ProgramLayout layout;
        std::string expected;
    };
    // The screen at $37E8 reaches into the last 24 bytes of the charset, which ends at $37FF.
    // $FC19 + 1000 is $10001, one byte too far. A charset at $F800 itself fits up to $FFFF, but
    // colours placed behind it would start at $10000, so the sums need more than 16 bits.
    const Case cases[] = {
        {{0x0400, 0x0400, 0xD800}, "The charset at $0400 and the screen at $0400 overlap."},
        {{0x3000, 0x37E8, 0xD800}, "The charset at $3000 and the screen at $37E8 overlap."},
        {{0x3000, 0x0400, 0x0500}, "The screen at $0400 and the colour data at $0500 overlap."},
        {{0xF900, 0x0400, 0xD800}, "The charset at $F900 runs past $FFFF."},
        {{0x3000, 0xFC19, 0x4000}, "The screen at $FC19 runs past $FFFF."},
        {{0xF700, 0x0400, 0xD800}, "The colour data at $FF00 runs past $FFFF."},
        {{0xF800, 0x0400, 0xD800}, "The colour data at $10000 runs past $FFFF."},
    };
    for (const Case& c : cases) {
        const formats::Outcome<ProgramBlocks> blocks = programBlocks(2048, 1000, c.layout);
        ASSERT_FALSE(blocks.ok()) << c.expected;
        EXPECT_EQ(blocks.problem().kind, formats::ProblemKind::BadInput);
        EXPECT_EQ(blocks.problem().text, c.expected);
    }
    // A screen that ends at $FFFF fits.
    EXPECT_TRUE(programBlocks(2048, 1000, {0xF000, 0xFC18, 0x0400}).ok());
}

// Looks for pieces of the text: the name of a block and its numbers, three a line because the
// screen is three columns wide. In C the name "2 levels" starts with a digit, so screen_ goes in
// front, and its space becomes an underscore.
TEST(ScreenSource, LabelsEachBlockAfterTheName) {
    const std::vector<std::uint8_t> codes{1, 2, 3, 4, 5, 6};
    const std::vector<std::uint8_t> colours{7, 8, 9, 10, 11, 12};
    const std::vector<std::uint8_t> charColours(256, 3);
    struct Case {
        SourceDialect dialect;
        std::string_view name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {SourceDialect::Mos6502,
         "title",
         {"title_screen:\n\t.byte $01,$02,$03\n\t.byte $04,$05,$06\n", "title_colours:\n"}},
        {SourceDialect::Acme, "title", {"title_charcolours:\n\t!byte $03,$03,"}},
        {SourceDialect::C,
         "2 levels",
         {"const unsigned char screen_2_levels_screen[6] = {\n    0x01, 0x02, 0x03,\n    0x04, 0x05, 0x06\n};\n",
          "const unsigned char screen_2_levels_charcolours[256] = {\n"}},
    };
    for (const Case& c : cases) {
        const formats::Outcome<std::vector<std::uint8_t>> written =
            writeScreenSource(ScreenData{c.name, 3, 2, codes, colours, charColours}, c.dialect);
        ASSERT_TRUE(written.ok());
        const std::string text(written.value().begin(), written.value().end());
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // 3 x 3 cells need nine codes and nine colours, but six of each are given, so the writer
    // refuses.
    EXPECT_FALSE(writeScreenSource(ScreenData{"x", 3, 3, codes, colours, charColours}, SourceDialect::C).ok());
}

}  // namespace
