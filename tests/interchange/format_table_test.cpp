#include "formats/format_table.h"

#include <gtest/gtest.h>

#include "formats/psf.h"
#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

TEST(FormatTable, ListsTheExportFiltersInOrderUnderTheirNumbers) {
    std::vector<std::string_view> filters;
    for (std::size_t i = 0; i < formatTable().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(formatTable()[i].id), i);
        EXPECT_EQ(formatNamed(formatTable()[i].name), formatTable()[i].id);
        filters.push_back(formatTable()[i].exportFilter);
    }
    EXPECT_EQ(filters,
              (std::vector<std::string_view>{
                  "C64 program (*.prg)", "PSF1 console font (*.psf)", "PSF2 console font (*.psf)", "BDF font (*.bdf)",
                  "PNG picture (*.png)", "C source (*.c)", "6502 assembler, ca65/64tass/dasm (*.s)",
                  "ACME assembler (*.a)", "Z80 assembler (*.asm)", "x86 assembler, NASM (*.asm)"}));
    std::vector<std::string_view> imports(importFilters().begin(), importFilters().end());
    EXPECT_EQ(imports,
              (std::vector<std::string_view>{
                  "C64 program (*.prg *.64c)", "PSF console font (*.psf *.psfu *.psf.gz *.psfu.gz)", "BDF font (*.bdf)",
                  "PNG picture (*.png)", "Source code (*.c *.h *.s *.a *.asm *.inc)", "All files (*)"}));
    EXPECT_EQ(formatNamed("zip"), std::nullopt);
}

TEST(FormatTable, EveryFormatWritesWhatItReads) {
    Bytes glyphs = fixtures::builtInSet("zxspectrum.bin");
    glyphs.resize(2048, 0);
    for (const Format& format : formatTable()) {
        WriteResult written = format.write(ExportInput{glyphs, 0, 0xFFFFFF, 0, 0x3000, "zx"});
        ASSERT_TRUE(written.ok()) << format.name;
        ReadResult read = importGlyphs(written.bytes, std::string("out") + std::string(format.extension));
        ASSERT_TRUE(read.ok()) << format.name << ": " << read.error;
        EXPECT_EQ(read.glyphs, glyphs) << format.name;
    }
}

TEST(FormatTable, EveryWriterRefusesGlyphsThatDoNotFitTheCodes) {
    Bytes glyphs(16, 0);
    Bytes partial(12, 0);
    for (const Format& format : formatTable()) {
        EXPECT_EQ(format.write(ExportInput{glyphs, 255, 0, 0, 0, "x"}).error,
                  "The glyphs do not fit in the codes 0 to 255.");
        EXPECT_EQ(format.write(ExportInput{glyphs, -1, 0, 0, 0, "x"}).error,
                  "The glyphs do not fit in the codes 0 to 255.");
        EXPECT_EQ(format.write(ExportInput{{}, 0, 0, 0, 0, "x"}).error, "There are no glyphs to write.");
        EXPECT_EQ(format.write(ExportInput{partial, 0, 0, 0, 0, "x"}).error,
                  "The glyph data is not a whole number of glyphs.");
    }
}

struct DetectCase {
    Bytes content;
    std::string fileName;
    std::optional<FormatId> format;
};

class ImportDetection : public testing::TestWithParam<DetectCase> {};

TEST_P(ImportDetection, TheContentDecidesElseTheExtension) {
    EXPECT_EQ(detectImportFormat(GetParam().content, GetParam().fileName), GetParam().format) << GetParam().fileName;
}

const Bytes someText = fixtures::bytesOf("1,2,3");

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDetection,
    testing::Values(DetectCase{{0x36, 0x04, 0, 8}, "font.png", FormatId::Psf1},
                    DetectCase{{0x72, 0xB5, 0x4A, 0x86}, "font.c", FormatId::Psf1},
                    DetectCase{{0x1F, 0x8B, 8}, "font.bdf", FormatId::Psf1},
                    DetectCase{{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "x.prg", FormatId::PngSheet},
                    DetectCase{fixtures::bytesOf("STARTFONT 2.1\n"), "x.s", FormatId::Bdf},
                    DetectCase{someText, "X.PRG", FormatId::C64Program},
                    DetectCase{someText, "x.64c", FormatId::C64Program}, DetectCase{someText, "x.psf", FormatId::Psf1},
                    DetectCase{someText, "x.psfu.gz", FormatId::Psf1}, DetectCase{someText, "x.bdf", FormatId::Bdf},
                    DetectCase{someText, "x.png", FormatId::PngSheet}, DetectCase{someText, "x.c", FormatId::CSource},
                    DetectCase{someText, "x.h", FormatId::CSource}, DetectCase{someText, "x.s", FormatId::Asm6502},
                    DetectCase{someText, "x.a", FormatId::AsmAcme}, DetectCase{someText, "x.asm", FormatId::AsmZ80},
                    DetectCase{someText, "dir.c/x.inc", FormatId::AsmZ80}, DetectCase{someText, "x.txt", std::nullopt},
                    DetectCase{someText, "dir.c/x", std::nullopt}, DetectCase{someText, ".c", std::nullopt},
                    DetectCase{{0x36}, "x", std::nullopt}));

TEST(ImportGlyphs, ReadsWithTheDetectedFormatAndNamesFilesOfNone) {
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41 $42"), "x.s").glyphs, (Bytes{0x41, 0x42, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41 $42"), "x.prg").glyphs,
              (Bytes{0x31, 0x20, 0x24, 0x34, 0x32, 0, 0, 0}));
    EXPECT_EQ(importGlyphs(fixtures::bytesOf("$41"), "x.txt").error, "The file is in none of the formats that import.");
    EXPECT_EQ(importGlyphs({}, "x.c").error, "The file is empty.");
}

struct ExportCase {
    std::string fileName;
    int filter;
    FormatId format;
    std::string written;
};

class ExportChoiceRules : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportChoiceRules, TheExtensionDecidesElseTheFilterWithItsExtension) {
    ExportChoice choice = chooseExportFormat(GetParam().fileName, GetParam().filter);
    EXPECT_EQ(choice.format, GetParam().format) << GetParam().fileName << " " << GetParam().filter;
    EXPECT_EQ(choice.fileName, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportChoiceRules,
    testing::Values(
        ExportCase{"a.prg", 3, FormatId::C64Program, "a.prg"}, ExportCase{"a.64c", 0, FormatId::C64Program, "a.64c"},
        ExportCase{"a.psf", 1, FormatId::Psf1, "a.psf"}, ExportCase{"a.psf", 2, FormatId::Psf2, "a.psf"},
        ExportCase{"a.PSF", 5, FormatId::Psf2, "a.PSF"}, ExportCase{"a.bdf", 9, FormatId::Bdf, "a.bdf"},
        ExportCase{"a.png", 0, FormatId::PngSheet, "a.png"}, ExportCase{"a.c", 6, FormatId::CSource, "a.c"},
        ExportCase{"a.h", 0, FormatId::CSource, "a.h"}, ExportCase{"a.s", 7, FormatId::Asm6502, "a.s"},
        ExportCase{"a.a", 6, FormatId::AsmAcme, "a.a"}, ExportCase{"a.asm", 9, FormatId::AsmNasm, "a.asm"},
        ExportCase{"a.asm", 8, FormatId::AsmZ80, "a.asm"}, ExportCase{"a.asm", 1, FormatId::AsmZ80, "a.asm"},
        ExportCase{"font", 0, FormatId::C64Program, "font.prg"}, ExportCase{"font", 1, FormatId::Psf1, "font.psf"},
        ExportCase{"font", 2, FormatId::Psf2, "font.psf"}, ExportCase{"font", 3, FormatId::Bdf, "font.bdf"},
        ExportCase{"font", 4, FormatId::PngSheet, "font.png"}, ExportCase{"font", 5, FormatId::CSource, "font.c"},
        ExportCase{"font", 6, FormatId::Asm6502, "font.s"}, ExportCase{"font", 7, FormatId::AsmAcme, "font.a"},
        ExportCase{"font", 8, FormatId::AsmZ80, "font.asm"}, ExportCase{"font", 9, FormatId::AsmNasm, "font.asm"},
        ExportCase{"/home/u.v/font", 4, FormatId::PngSheet, "/home/u.v/font.png"},
        ExportCase{"font.", 3, FormatId::Bdf, "font.bdf"}, ExportCase{".font", 3, FormatId::Bdf, ".font.bdf"},
        ExportCase{"font.txt", 5, FormatId::CSource, "font.txt"},
        ExportCase{"font.psf.gz", 1, FormatId::Psf1, "font.psf.gz"},
        ExportCase{"font", 10, FormatId::C64Program, "font.prg"},
        ExportCase{"font", -1, FormatId::C64Program, "font.prg"}));

}  // namespace
