#include "formats/format_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

// "a.psf.gz" and 3 give "a_psf_gz_3": test names of letters, digits and '_'.
std::string testName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

TEST(FormatRegistry, ListsTheExportFiltersInOrder) {
    std::vector<std::string> filters;
    for (const FileFormat* format : exportFormats()) filters.push_back(exportFilterOf(*format));
    EXPECT_EQ(filters, (std::vector<std::string>{"C64 program (*.prg)", "PSF1 console font (*.psf)",
                                                 "PSF2 console font (*.psf)", "BDF font (*.bdf)", "PNG picture (*.png)",
                                                 "C source (*.c)", "6502 assembler, ca65/64tass/dasm (*.s)",
                                                 "ACME assembler (*.a)", "Z80 assembler (*.asm)",
                                                 "x86 assembler, NASM (*.asm)", "tessery project (*.tessery)"}));
    EXPECT_EQ(importFilters(),
              (std::vector<std::string>{"C64 program (*.prg *.64c)",
                                        "PSF console font (*.psf *.psfu *.psf.gz *.psfu.gz)", "BDF font (*.bdf)",
                                        "PNG picture (*.png)", "Source code (*.c *.h *.s *.a *.asm *.inc)",
                                        "tessery project (*.tessery)", "All files (*)"}));
}

TEST(FormatRegistry, NamesEachFormatOnceAndFindsItByNameOrAliasInAnyCase) {
    std::set<std::string_view> names;
    for (const FileFormat* format : fileFormats()) {
        EXPECT_TRUE(names.insert(format->name).second) << format->name;
        for (std::string_view alias : format->aliases) EXPECT_TRUE(names.insert(alias).second) << alias;
        EXPECT_EQ(formatNamed(format->name), format);
        EXPECT_FALSE(format->patterns.empty()) << format->name;
    }
    EXPECT_EQ(formatNames(), "raw, prg, psf1, psf2, bdf, png, c, ca65, acme, z80, nasm, tessery");
    EXPECT_EQ(formatNamed("6502"), formatNamed("ca65"));
    EXPECT_EQ(formatNamed("PSF2"), formatNamed("psf2"));
    EXPECT_EQ(formatNamed("zip"), nullptr);
    EXPECT_EQ(&rawFormat(), formatNamed("raw"));
}

TEST(FormatRegistry, OnlyTheProgramHasAnOptionWithItsDefault) {
    ASSERT_EQ(formatOptions().size(), 1U);
    EXPECT_EQ(formatOptions()[0]->name, "load-address");
    EXPECT_EQ(formatOptions()[0]->defaultText, "$3000");
    for (const FileFormat* format : fileFormats()) {
        EXPECT_EQ(format->options.empty(), format->name != "prg") << format->name;
    }
}

TEST(FormatRegistry, EveryFormatWritesWhatItReads) {
    Bytes glyphs = fixtures::builtInSet("zxspectrum.bin");
    glyphs.resize(2048, 0);
    for (const FileFormat* format : fileFormats()) {
        formats::Outcome<std::vector<std::uint8_t>> written =
            format->write(ExportInput{glyphs, 0, 0xFFFFFF, 0, 0x3000, "zx"});
        ASSERT_TRUE(written.ok()) << format->name;
        const std::string name = "out" + std::string(defaultEnding(*format));
        const FileFormat& detected = detectFormat(written.value(), name);
        formats::Outcome<GlyphsRead> read = detected.read(written.value());
        ASSERT_TRUE(read.ok()) << format->name << ": " << read.problem().text;
        EXPECT_EQ(read.value().glyphs, glyphs) << format->name;
        if (!format->family.empty()) {
            EXPECT_EQ(importGlyphs(written.value(), name).value().glyphs, glyphs) << format->name;
        }
    }
}

TEST(FormatRegistry, EveryWriterRefusesGlyphsThatDoNotFitTheCodes) {
    Bytes glyphs(16, 0);
    Bytes partial(12, 0);
    for (const FileFormat* format : fileFormats()) {
        EXPECT_EQ(format->write(ExportInput{glyphs, 255, 0, 0, 0, "x"}).problem().text,
                  "The glyphs do not fit in the codes 0 to 255.");
        EXPECT_EQ(format->write(ExportInput{glyphs, -1, 0, 0, 0, "x"}).problem().text,
                  "The glyphs do not fit in the codes 0 to 255.");
        EXPECT_EQ(format->write(ExportInput{{}, 0, 0, 0, 0, "x"}).problem().text, "There are no glyphs to write.");
        EXPECT_EQ(format->write(ExportInput{partial, 0, 0, 0, 0, "x"}).problem().text,
                  "The glyph data is not a whole number of glyphs.");
    }
}

Bytes withHeader(Bytes header, std::size_t glyphBytes, std::uint8_t fill = 0x18) {
    header.resize(header.size() + glyphBytes, fill);
    return header;
}

Bytes psf2Header(std::uint32_t count, std::uint32_t flags = 0) {
    Bytes header{0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t field : {0U, 32U, flags, count, 8U, 8U, 8U}) {
        for (int shift = 0; shift < 32; shift += 8) header.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    return header;
}

// A raw font of 256 glyphs whose first bytes are those of another format's
// header; the rest of its 2,048 bytes are glyph rows.
Bytes rawFontStartingWith(Bytes start, std::uint8_t fill = 0x3C) {
    start.resize(2048, fill);
    return start;
}

Bytes psf1WithTable() {
    Bytes font = withHeader({0x36, 0x04, 0x02, 0x08}, 256 * 8);
    for (int glyph = 0; glyph < 256; ++glyph)
        font.insert(font.end(), {static_cast<std::uint8_t>(glyph), 0, 0xFF, 0xFF});
    return font;
}

struct DetectCase {
    std::string what;
    Bytes content;
    std::string fileName;
    std::string_view format;
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.what << " as " << c.format; }

class Detection : public testing::TestWithParam<DetectCase> {};

TEST_P(Detection, TheContentDecidesThenTheNameThenRaw) {
    EXPECT_EQ(detectFormat(GetParam().content, GetParam().fileName).name, GetParam().format) << GetParam().fileName;
}

const Bytes someText = fixtures::bytesOf("1,2,3");

INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    testing::Values(
        DetectCase{"psf1_named_png", withHeader({0x36, 0x04, 0, 8}, 256 * 8), "font.png", "psf1"},
        DetectCase{"psf1_with_table", psf1WithTable(), "font.c", "psf1"},
        DetectCase{"psf2_named_c", withHeader(psf2Header(256), 256 * 8), "font.c", "psf2"},
        DetectCase{"psf2_named_bin", withHeader(psf2Header(256), 256 * 8), "font.bin", "psf2"},
        DetectCase{"psf2_with_table", withHeader(withHeader(psf2Header(2, 1), 16), 2, 0xFF), "font.fnt", "psf2"},
        DetectCase{"packed_psf_named_bdf", fixtures::gzipOf(withHeader(psf2Header(256), 256 * 8)), "font.bdf", "psf1"},
        DetectCase{"png_named_prg", fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0)), "x.prg", "png"},
        DetectCase{"bdf_named_s", fixtures::bytesOf("STARTFONT 2.1\n"), "x.s", "bdf"},
        // A file that ends within the header is a file of the format cut
        // short; a whole header that the file's size does not bear out leaves
        // it to the name.
        DetectCase{"psf1_cut_in_its_header", {0x36, 0x04, 0}, "font.png", "psf1"},
        DetectCase{"psf2_cut_in_its_header", {0x72, 0xB5, 0x4A, 0x86}, "font.c", "psf2"},
        DetectCase{"gzip_cut_in_its_header", {0x1F, 0x8B, 8}, "font.bdf", "psf1"},
        DetectCase{"png_cut_in_its_header", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "x.prg", "png"},
        DetectCase{"psf1_header_alone", {0x36, 0x04, 0, 8}, "font.png", "png"},
        DetectCase{"psf2_cut_short", withHeader(psf2Header(256), 255 * 8), "font.raw", "raw"},
        DetectCase{"psf2_table_unended", withHeader(withHeader(psf2Header(2, 1), 16), 2, 0x41), "x", "raw"},
        DetectCase{"png_without_its_header_chunk", rawFontStartingWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}),
                   "x.prg", "prg"},
        DetectCase{"gzip_of_text", fixtures::gzipOf(someText), "x.bin", "raw"},
        DetectCase{"raw_like_psf1", rawFontStartingWith({0x36, 0x04, 0x00, 0x08}), "font.bin", "raw"},
        DetectCase{"raw_like_psf1_with_table", rawFontStartingWith({0x36, 0x04, 0x02, 0x05}, 0xFF), "font.bin", "raw"},
        DetectCase{"raw_like_psf2", rawFontStartingWith(psf2Header(255)), "font.fnt", "raw"},
        DetectCase{"raw_like_gzip", rawFontStartingWith({0x1F, 0x8B, 0x08, 0x00}), "font.chr", "raw"},
        DetectCase{"raw_like_png", rawFontStartingWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}), "x.rom", "raw"},
        DetectCase{"upper_case_prg", someText, "X.PRG", "prg"}, DetectCase{"64c", someText, "x.64c", "prg"},
        DetectCase{"psf", someText, "x.psf", "psf1"}, DetectCase{"psfu_gz", someText, "x.psfu.gz", "psf1"},
        DetectCase{"bdf", someText, "x.bdf", "bdf"}, DetectCase{"png", someText, "x.png", "png"},
        DetectCase{"c", someText, "x.c", "c"}, DetectCase{"h", someText, "x.h", "c"},
        DetectCase{"s", someText, "x.s", "ca65"}, DetectCase{"a", someText, "x.a", "acme"},
        DetectCase{"asm", someText, "x.asm", "z80"}, DetectCase{"inc_in_c_folder", someText, "dir.c/x.inc", "z80"},
        DetectCase{"fnt", someText, "x.fnt", "raw"}, DetectCase{"txt", someText, "x.txt", "raw"},
        DetectCase{"no_extension_in_c_folder", someText, "dir.c/x", "raw"},
        DetectCase{"hidden_c", someText, ".c", "raw"}, DetectCase{"one_byte", {0x36}, "x", "raw"},
        DetectCase{"project_named_c", fixtures::bytesOf("{\n  \"format\" : \"tessery project\", \"version\": 1}"),
                   "x.c", "tessery"},
        DetectCase{"tessery", someText, "x.tessery", "tessery"},
        DetectCase{"other_json", fixtures::bytesOf("{\"format\": \"other\"}"), "x.s", "ca65"}),
    [](const testing::TestParamInfo<DetectCase>& info) { return info.param.what; });

TEST(ImportGlyphs, ReadsWithTheDetectedFormatAndNamesFilesOfNone) {
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41 $42"), "x.s").value().glyphs, (Bytes{0x41, 0x42, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41 $42"), "x.prg").value().glyphs,
              (Bytes{0x31, 0x20, 0x24, 0x34, 0x32, 0, 0, 0}));
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41"), "x.txt").problem().text,
              "The file is in none of the formats that import.");
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41"), "x.fnt").problem().text,
              "The file is in none of the formats that import.");
    EXPECT_EQ(importGlyphs({}, "x.c").problem().text, "The file is empty.");
}

TEST(KnownAs, APsfFileIsKnownByItsVersionOrItsPacking) {
    const Bytes psf2 = withHeader(psf2Header(256), 256 * 8);
    EXPECT_EQ(knownAs(*formatNamed("psf1"), psf2), "psf2");
    EXPECT_EQ(knownAs(*formatNamed("psf2"), psf1WithTable()), "psf1");
    EXPECT_EQ(knownAs(*formatNamed("psf1"), fixtures::gzipOf(psf2)), "psf (gzip)");
    EXPECT_EQ(knownAs(*formatNamed("bdf"), psf2), "bdf");
}

struct ExportCase {
    std::string fileName;
    int filter;
    std::string_view format;
    std::string written;
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.fileName << " with filter " << c.filter; }

class ExportChoiceRules : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportChoiceRules, TheExtensionDecidesElseTheFilterWithItsExtension) {
    ExportChoice choice = chooseExportFormat(GetParam().fileName, GetParam().filter);
    EXPECT_EQ(choice.format->name, GetParam().format) << GetParam().fileName << " " << GetParam().filter;
    EXPECT_EQ(choice.fileName, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportChoiceRules,
    testing::Values(ExportCase{"a.prg", 3, "prg", "a.prg"}, ExportCase{"a.64c", 0, "prg", "a.64c"},
                    ExportCase{"a.psf", 1, "psf1", "a.psf"}, ExportCase{"a.psf", 2, "psf2", "a.psf"},
                    ExportCase{"a.PSF", 5, "psf2", "a.PSF"}, ExportCase{"a.bdf", 9, "bdf", "a.bdf"},
                    ExportCase{"a.png", 0, "png", "a.png"}, ExportCase{"a.c", 6, "c", "a.c"},
                    ExportCase{"a.h", 0, "c", "a.h"}, ExportCase{"a.s", 7, "ca65", "a.s"},
                    ExportCase{"a.a", 6, "acme", "a.a"}, ExportCase{"a.asm", 9, "nasm", "a.asm"},
                    ExportCase{"a.asm", 8, "z80", "a.asm"}, ExportCase{"a.asm", 1, "z80", "a.asm"},
                    ExportCase{"a.inc", 0, "prg", "a.inc"}, ExportCase{"a.fnt", 7, "acme", "a.fnt"},
                    ExportCase{"font", 0, "prg", "font.prg"}, ExportCase{"font", 1, "psf1", "font.psf"},
                    ExportCase{"font", 2, "psf2", "font.psf"}, ExportCase{"font", 3, "bdf", "font.bdf"},
                    ExportCase{"font", 4, "png", "font.png"}, ExportCase{"font", 5, "c", "font.c"},
                    ExportCase{"font", 6, "ca65", "font.s"}, ExportCase{"font", 7, "acme", "font.a"},
                    ExportCase{"font", 8, "z80", "font.asm"}, ExportCase{"font", 9, "nasm", "font.asm"},
                    ExportCase{"/home/u.v/font", 4, "png", "/home/u.v/font.png"},
                    ExportCase{"font.", 3, "bdf", "font.bdf"}, ExportCase{".font", 3, "bdf", ".font.bdf"},
                    ExportCase{"font.txt", 5, "c", "font.txt"}, ExportCase{"font.psf.gz", 1, "psf1", "font.psf.gz"},
                    ExportCase{"font", 11, "prg", "font.prg"}, ExportCase{"font", -1, "prg", "font.prg"},
                    ExportCase{"font", 10, "tessery", "font.tessery"},
                    ExportCase{"a.tessery", 0, "tessery", "a.tessery"}),
    [](const testing::TestParamInfo<ExportCase>& info) {
        return testName(info.param.fileName + "_" + std::to_string(info.param.filter + 1));
    });

TEST(ExportFormatOfName, TheCommandLineTakesTheExtensionsThatClaimAFormat) {
    const std::vector<std::pair<std::string, std::string_view>> cases{
        {"a.fnt", "raw"}, {"a.BIN", "raw"}, {"a.prg", "prg"}, {"a.psf", "psf2"}, {"a.asm", "z80"}, {"a.s", "ca65"}};
    for (const auto& [name, format] : cases) {
        ASSERT_NE(exportFormatOfName(name), nullptr) << name;
        EXPECT_EQ(exportFormatOfName(name)->name, format) << name;
    }
    for (const char* name : {"a.inc", "a.psfu", "a", "a.", ".c", "a.gz"})
        EXPECT_EQ(exportFormatOfName(name), nullptr) << name;
}

}  // namespace
