/*
 * Reads the 8 x 8 fonts out of DOS code page files and checks which page comes in, what is noted
 * about it and how unusable files are refused. Files are built in memory from lists of code pages
 * and font heights, and recognized from their content through detectFormat. They are then read
 * with or without a codepage setting, and the glyphs are compared with bytes computed from the
 * page number, so a font taken from the wrong page or height shows.
 */
#include "formats/cpi.h"

#include <gtest/gtest.h>

#include "binary_font_fixtures.h"
#include "formats/format_registry.h"
#include "interchange_fixtures.h"

namespace {

using binary_fonts::CodePageFonts;
using fixtures::Bytes;

// The expected font: 256 glyphs of 8 rows, 2048 bytes, each computed from the page, the height 8
// and its position.
Bytes eightByEightOf(std::uint16_t codePage) {
    Bytes glyphs;
    for (std::size_t at = 0; at < 2048; ++at) glyphs.push_back(binary_fonts::codePageByte(codePage, 8, at));
    return glyphs;
}

ReadSettings codePage(std::string number) { return ReadSettings{{{"codepage", std::move(number)}}}; }

// The 8-row font stands third, first and second in the three pages, so a reader that took a font
// by its place and not by its height would fail.
const std::vector<CodePageFonts> threePages{{437, {16, 14, 8}}, {850, {8, 16}}, {852, {16, 8, 14}}};

struct CpiCase {
    std::string name;
    Bytes file;
    std::string variant;
};

class CodePageFiles : public testing::TestWithParam<CpiCase> {};

TEST_P(CodePageFiles, GiveTheEightByEightFontOfTheCodePageAsked) {
    const Bytes& file = GetParam().file;
    // The name ends in .fnt, so it is the content that must give cpi away.
    const FileFormat& format = detectFormat(file, "ega.fnt");
    EXPECT_EQ(format.name, "cpi");
    EXPECT_EQ(knownAs(format, file), GetParam().variant);
    // With no page asked for, the first in the file comes in, here 437.
    formats::Outcome<GlyphsRead> first = format.read(file);
    ASSERT_TRUE(first.ok()) << first.problem().text;
    EXPECT_EQ(first.value().glyphs, eightByEightOf(437));
    for (const std::uint16_t number : std::vector<std::uint16_t>{437, 850, 852}) {
        formats::Outcome<GlyphsRead> read = format.readWith(file, codePage(std::to_string(number)));
        ASSERT_TRUE(read.ok()) << read.problem().text;
        EXPECT_EQ(read.value().glyphs, eightByEightOf(number)) << number;
        // The note lists the pages in the file's order, so a user sees what else can be asked for.
        EXPECT_EQ(read.value().notes, std::vector<std::string>{"Code page " + std::to_string(number) +
                                                               " came in; the file holds 437, 850, 852."});
    }
    EXPECT_EQ(format.readWith(file, codePage("866")).problem().text,
              "The file holds no code page 866; it holds 437, 850, 852.");
}

INSTANTIATE_TEST_SUITE_P(Cpi, CodePageFiles,
                         testing::Values(CpiCase{"Font", binary_fonts::cpiFile(threePages), "cpi"},
                                         CpiCase{"FontNt", binary_fonts::cpiFile(threePages, true), "cpi (FONT.NT)"},
                                         CpiCase{"FontNtOfFileOffsets",
                                                 [] {
                                                     // Only the seven letters after the first byte
                                                     // change. The rest keeps the layout of the plain
                                                     // file, and the same fonts must still be found under
                                                     // the FONT.NT name.
                                                     Bytes file = binary_fonts::cpiFile(threePages);
                                                     std::copy_n("FONT.NT", 7, file.begin() + 1);
                                                     return file;
                                                 }(),
                                                 "cpi (FONT.NT)"}),
                         [](const testing::TestParamInfo<CpiCase>& info) { return info.param.name; });

// A .cp file holds one page without the list around it. What marks it is that its fonts fill the
// file exactly, so a size off by one in either direction falls back to raw.
TEST(CodePageFile, ACpFileIsItsOneCodePage) {
    const Bytes file = binary_fonts::cpFile({865, {16, 14, 8}});
    const FileFormat& format = detectFormat(file, "865.cp");
    EXPECT_EQ(format.name, "cpi");
    EXPECT_EQ(knownAs(format, file), "cp");
    formats::Outcome<GlyphsRead> read = format.read(file);
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, eightByEightOf(865));
    EXPECT_EQ(read.value().notes, std::vector<std::string>{"Code page 865 came in; the file holds 865."});
    // One byte more or less, and the fonts no longer fill the file.
    Bytes longer = file;
    longer.push_back(0);
    EXPECT_EQ(detectFormat(longer, "x.fnt").name, "raw");
    EXPECT_EQ(detectFormat(Bytes(file.begin(), file.end() - 1), "x.fnt").name, "raw");
}

TEST(CodePageFile, RefusesWhatItCannotRead) {
    struct Refusal {
        Bytes file;
        ReadSettings settings;
        std::string error;
    };
    // The name DRFONT takes a space to fill the same seven bytes, so nothing after it moves.
    Bytes drFont = binary_fonts::cpiFile(threePages);
    drFont[0] = 0x7F;
    std::copy_n("DRFONT ", 7, drFont.begin() + 1);
    // The 2 after the heights marks a page for printers. Such pages are left out of the choice: in
    // the fourth case 437 is in the file but is told as missing, and only 850 is listed. Heights
    // are named in the file's order, and a page with no fonts gets its own wording.
    const std::vector<Refusal> refusals{
        {binary_fonts::cpiFile({{437, {16, 14}}}), {}, "Code page 437 has no 8 x 8 font; it has only 8 x 16, 8 x 14."},
        {binary_fonts::cpiFile({{437, {}}}), {}, "Code page 437 has no 8 x 8 font; it has none."},
        {binary_fonts::cpiFile({{437, {8}, 2}}), {}, "The file holds printer code pages only (437)."},
        {binary_fonts::cpiFile({{437, {8}, 2}, {850, {8}}}), codePage("437"),
         "The file holds no code page 437; it holds 850."},
        {drFont, {}, "The file is a DR-DOS code page file of packed fonts (DRFONT), which does not import."},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(readCodePages(refusal.file, refusal.settings).problem().text, refusal.error);
    }
}

TEST(CodePageFile, TheOptionTakesANumberOfSixteenBits) {
    const Bytes file = binary_fonts::cpiFile(threePages);
    // 65536 is one past sixteen bits, and the space after 437 is refused, not trimmed.
    for (std::string text : {"", "x", "-1", "65536", "437 "}) {
        formats::Outcome<GlyphsRead> read = readCodePages(file, codePage(text));
        // BadInput, since the file itself is good and only the option is wrong.
        EXPECT_EQ(read.problem().kind, formats::ProblemKind::BadInput) << text;
        EXPECT_EQ(read.problem().text, "--codepage takes a number from 0 to 65535, not \"" + text + "\".");
    }
}

}  // namespace
