// Import and export from the "Formats" menu through the real dispatch: every
// format both ways, the content deciding over the name, the extension over
// the filter, the range, the load address and every file that cannot be
// imported.

#include <filesystem>
#include <optional>

#include "binary_font_fixtures.h"
#include "editor/interchange_commands.h"
#include "formats/format_registry.h"
#include "formats/gzip.h"
#include "formats/import_file.h"
#include "interchange_fixtures.h"
#include "program_harness.h"
#include "temp_folder.h"

using fixtures::Bytes;
using headless::Message;

namespace {

// Fills the set before each import, so that a glyph the import left alone can be told from one it
// wrote, blank ones included.
constexpr std::uint8_t sentinel = 0xAA;
// "All files" closes the list of import filters, so its position follows the list when a format is
// added.
const int allFiles = static_cast<int>(importFilters().size()) - 1;  // the import dialog's "All files (*)"

// The four bytes are the two of the PSF1 signature, a mode of 0 and the bytes per glyph. Mode 0
// means 256 glyphs with no count stored, so callers must pass 2048 bytes.
Bytes psf1Font(const Bytes& glyphs) {
    Bytes font{0x36, 0x04, 0x00, 0x08};
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    return font;
}

Bytes psf2Font(const Bytes& glyphs, std::uint32_t height = 8) {
    Bytes font{0x72, 0xB5, 0x4A, 0x86};
    const auto count = static_cast<std::uint32_t>(glyphs.size() / 8);
    // Seven header fields follow the signature: version, header size 32, flags, glyph count, bytes
    // per glyph, height and width. The height serves as the bytes per glyph too, since a row of 8
    // pixels is one byte.
    for (std::uint32_t field : {0U, 32U, 0U, count, height, height, 8U}) {
        // The lowest byte goes first, so the header size 32 is written as 20 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) font.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    return font;
}

// A C64 program begins with its load address, low byte first: 0x30A0 is stored as A0 30.
Bytes program(std::uint16_t address, const Bytes& glyphs) {
    Bytes file{static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)};
    file.insert(file.end(), glyphs.begin(), glyphs.end());
    return file;
}

// Two glyphs at codes 0 and 1: a box and a cross.
constexpr std::string_view twoGlyphsBdf =
    "STARTFONT 2.1\nFONT test\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 2\n"
    "STARTCHAR box\nENCODING 0\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 "
    "0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\n"
    "STARTCHAR cross\nENCODING 1\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
    "81\n42\n24\n18\n18\n24\n42\n81\nENDCHAR\nENDFONT\n";
// The same rows as the BITMAP lines above; the BDF, PNG, PSF and binary font cases are all
// measured against them, so the two must be changed together.
const Bytes twoGlyphs{0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF, 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

// The two glyphs as a 16 x 8 picture: black paper (the most common colour), red ink.
Bytes twoGlyphsPng() {
    // The ink covers 28 pixels of the box and 16 of the cross, 44 of 128, so black stays the most
    // common colour and is read as paper.
    std::vector<std::uint32_t> pixels(16 * 8, 0x000000);
    for (int glyph = 0; glyph < 2; ++glyph) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Both glyphs share the picture's rows. Row 2, column 2 of the cross is pixel 2 *
                // 16 + 8 + 2 = 42, and 0x24 has that bit set.
                if ((twoGlyphs[8 * glyph + row] >> (7 - column)) & 1) pixels[row * 16 + 8 * glyph + column] = 0xFF0000;
            }
        }
    }
    return fixtures::rgbPng(16, 8, pixels);
}

class FormatsMenuTest : public ProgramTest {
protected:
    // The program starts first and the sentinel goes in afterwards, over whatever set the start
    // left.
    FormatsMenuTest() {
        start();
        state.set.glyphs.fill(sentinel);
    }

    // By default the filter is "All files", which names no format, so the content or the name's
    // ending has to decide.
    void importFile(const std::string& name, int filterIndex = allFiles) {
        headless::answerFileDialog(name, filterIndex);
        choose(command::importGlyphs);
    }

    // Pass an address for the formats that ask for one. Without it no answer is queued, and the
    // load address dialog counts as cancelled.
    void exportFile(const std::string& name, int filterIndex,
                    const std::optional<std::string>& address = std::nullopt) {
        headless::answerFileDialog(name, filterIndex);
        if (address) headless::answerInputDialog(address);
        choose(command::exportGlyphs);
    }

    // The click toggles the check box, so call this once per test. The two ends may come in either
    // order, and the three events are worked off in one run.
    void tickRange(int begin, int end) {
        headless::clickButton(rangeCheck);
        headless::moveSlider(rangeBeginSlider, begin);
        headless::moveSlider(rangeEndSlider, end);
        run();
    }

    // Both ends are included, hence last + 1: glyphs 10 to 12 are the bytes from 80 up to, not
    // including, 104.
    Bytes glyphsOf(int first, int last) const {
        return Bytes(state.set.glyphs.begin() + 8 * first, state.set.glyphs.begin() + 8 * (last + 1));
    }

    // Every glyph outside first..last still holds the sentinel.
    bool untouchedOutside(int first, int last) const {
        // The range 0 to -1 contains no code, so untouchedOutside(0, -1) asks whether the whole
        // set is untouched.
        for (int code = 0; code < model::glyphCount; ++code) {
            if (code >= first && code <= last) continue;
            for (int row = 0; row < 8; ++row) {
                if (model::glyphRow(state.set.glyphs, code, row) != sentinel) return false;
            }
        }
        return true;
    }

    // What the format library writes for these glyphs of the set, in the
    // colours the test gives the set (see ExportTest).
    Bytes libraryExport(std::string_view format, int first, int last, std::uint16_t loadAddress = 0) const {
        const Bytes glyphs = glyphsOf(first, last);
        ExportInput input;
        input.glyphs = glyphs;
        input.firstCode = first;
        // The same colours as ExportTest gives the set, here packed in one number: 0x12, 0x34,
        // 0x56 become 0x123456. If one side changes, the formats that store colours no longer
        // compare equal.
        input.ink = 0x123456;
        input.paper = 0xFEDCBA;
        input.loadAddress = loadAddress;
        // The expected file comes from the same library as the exported one, so a match proves
        // that the command passes the right format, range, colours and address. It does not prove
        // the format itself; reading back does that for most formats below.
        return formatNamed(format)->write(input).value();
    }

    TempFolder folder;
};

struct ImportCase {
    std::string name;
    std::string fileName;
    Bytes content;
    // What the file must give, from its first glyph on, however its own format numbers or orders
    // them.
    Bytes glyphs;
};

// GoogleTest finds this by the argument's type and prints the name for a failed case, instead of
// all the bytes of the content.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

std::vector<ImportCase> importCases() {
    const Bytes three = fixtures::patternGlyphs(3);
    const Bytes all = fixtures::patternGlyphs(256);
    // The hexadecimal style that the ca65 and ACME cases share; the other text cases write the
    // same eight values in their own notation.
    const std::string byteList = "$18,$3C,$66,$7E,$66,$66,$66,$00";
    // The letter that the source, text and BASIC cases must all yield; 0x18 is the row "...@@..."
    // of the yaff case and 24 in the DATA line.
    const Bytes letterA{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};
    return {
        {"Program", "set.prg", program(0x3000, three), three},
        {"Program64c", "set.64c", program(0x0800, three), three},
        {"Psf1", "font.psf", psf1Font(all), all},
        {"Psf2", "font.psfu", psf2Font(three), three},
        {"Psf2Gzip", "font.psf.gz", fixtures::gzipOf(psf2Font(three)), three},
        {"BdfGzip", "font.bdf.gz", fixtures::gzipOf(fixtures::bytesOf(twoGlyphsBdf)), twoGlyphs},
        {"PngGzipNamedPsf", "font.psf.gz", fixtures::gzipOf(twoGlyphsPng()), twoGlyphs},
        {"Bdf", "font.bdf", fixtures::bytesOf(twoGlyphsBdf), twoGlyphs},
        {"Png", "sheet.png", twoGlyphsPng(), twoGlyphs},
        {"C", "font.c",
         fixtures::bytesOf("const unsigned char a[] = {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};"), letterA},
        {"Mos6502", "font.s", fixtures::bytesOf("glyphs:\n  .byte " + byteList + " ; 0\n"), letterA},
        {"Acme", "font.a", fixtures::bytesOf("!byte " + byteList + "\n"), letterA},
        {"Z80", "font.asm", fixtures::bytesOf("glyphs: db 18h,3Ch,66h,7Eh,66h,66h,66h,00h\n"), letterA},
        {"Nasm", "font.inc", fixtures::bytesOf("db 0x18,0x3C,0x66,0x7E,0x66,0x66,0x66,0x00\n"), letterA},
        {"Yaff", "font.yaff",
         fixtures::bytesOf("name: a\n\n0x00:\n    ...@@...\n    ..@@@@..\n    .@@..@@.\n    .@@@@@@.\n"
                           "    .@@..@@.\n    .@@..@@.\n    .@@..@@.\n    ........\n"),
         letterA},
        {"Hexdraw", "font.txt",
         fixtures::bytesOf("00:\t---##---\n\t--####--\n\t-##--##-\n\t-######-\n\t-##--##-\n\t-##--##-\n"
                           "\t-##--##-\n\t--------\n"),
         letterA},
        {"UnifontHex", "font.hex", fixtures::bytesOf("0000:183C667E66666600\n"), letterA},
        {"BasicListing", "font.txt", fixtures::bytesOf("1000 DATA 24,60,102,126,102,102,102,0\n"), letterA},
        {"BbcSoftFont", "font", fixtures::bbcSoftFont(0, letterA), letterA},
        {"Plus3Code", "FONT.BIN", fixtures::plus3File(letterA), letterA},
    };
}

class ImportTest : public FormatsMenuTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTest, GlyphsGoInFromTheCurrentGlyphAndNothingElseChanges) {
    const ImportCase& c = GetParam();
    // Starting at 10 rather than 0 shows that a file's own codes, such as ENCODING 0 in the BDF,
    // do not decide where its glyphs go.
    selectCode(10);
    const model::ScreenMap mapBefore = state.map;
    const std::string name = folder.write(c.fileName, c.content);
    importFile(name);

    EXPECT_EQ(headless::messages(), std::vector<Message>{});
    // Three glyphs end at 10 + 3 - 1 = 12. A font of 256 would end at 265 and is cut at 255, so
    // 246 of its glyphs are expected.
    const int last = std::min(255, 10 + static_cast<int>(c.glyphs.size() / 8) - 1);
    const Bytes expected(c.glyphs.begin(), c.glyphs.begin() + 8 * (last - 10 + 1));
    EXPECT_EQ(glyphsOf(10, last), expected);
    EXPECT_TRUE(untouchedOutside(10, last));
    EXPECT_EQ(state.currentCode, 10);
    // The PNG case has red ink, yet the set keeps white on black: an import brings in glyph
    // shapes, not colours.
    EXPECT_EQ(state.set.ink, model::rgb(255, 255, 255));
    EXPECT_EQ(state.set.paper, model::rgb(0, 0, 0));
    EXPECT_EQ(state.map.cells, mapBefore.cells);
    // The folder of the imported file becomes the place where the next dialog opens.
    EXPECT_EQ(state.lastDirectory, folder.path());
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ImportTest, testing::ValuesIn(importCases()),
                         [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

TEST_F(FormatsMenuTest, ImportDialogIsTitledImportWithTheFamiliesFiltersInOrder) {
    // The empty name cancels the dialog, which is enough to record its title, start path and
    // filters.
    importFile("");
    ASSERT_EQ(headless::dialogCalls().size(), 1u);
    const headless::DialogCall& call = headless::dialogCalls()[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.title, "Import");
    EXPECT_EQ(call.startPath, state.lastDirectory);
    // The order matters beyond its looks: the tests below pass filter numbers that are positions
    // in this list, such as 4 for source code.
    EXPECT_EQ(call.filters,
              "C64 program (*.prg *.64c)|*.prg *.64c|"
              "PSF console font (*.psf *.psfu *.psf.gz *.psfu.gz)|*.psf *.psfu *.psf.gz *.psfu.gz|"
              "BDF font (*.bdf)|*.bdf|PNG picture (*.png)|*.png|"
              "Source code (*.c *.h *.s *.a *.asm *.inc)|*.c *.h *.s *.a *.asm *.inc|"
              "X11 PCF font (*.pcf)|*.pcf|Windows font (*.fon *.fnt)|*.fon *.fnt|"
              "DOS code page file (*.cpi *.cp)|*.cpi *.cp|"
              "yaff font (*.yaff)|*.yaff|hexdraw text (*.draw)|*.draw|Unifont hex (*.hex)|*.hex|"
              "BASIC DATA listing (*.bas)|*.bas|BBC Micro soft font (*.bbc)|*.bbc|"
              "ZX Spectrum +3DOS file (*.p3d)|*.p3d|tessery project (*.tessery)|*.tessery|All files (*)|*");
    EXPECT_TRUE(untouchedOutside(0, -1));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

TEST_F(FormatsMenuTest, ImportRedrawsTheGridAndReturnsTheGlyphsItWrote) {
    selectCode(3);
    const std::string name = folder.write("two.bdf", fixtures::bytesOf(twoGlyphsBdf));
    headless::answerFileDialog(name, allFiles);
    // Called directly, since the range of glyphs it wrote is its return value: two glyphs from the
    // current code 3. The import is then done again through the menu, because the drawing is
    // checked as the dispatch leaves it.
    EXPECT_EQ(importCommand(state), model::glyphRange(3, 4));
    headless::answerFileDialog(name, allFiles);
    choose(command::importGlyphs);
    // Glyph 3 (the box) in the grid: 2 x 2 screen pixels a glyph pixel.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool ink = (twoGlyphs[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
            // Glyph 3 starts at 3 * 16 = 48 in the top row of the grid, and each of its pixels is
            // two screen pixels wide and high.
            EXPECT_EQ(headless::canvasPixel(gridCanvas, 48 + 2 * column, 2 * row),
                      ink ? state.set.ink : state.set.paper)
                << "row " << row << " column " << column;
        }
    }
}

TEST_F(FormatsMenuTest, ImportStopsAtTheLastGlyph) {
    selectCode(250);
    const Bytes all = fixtures::patternGlyphs(256);
    headless::answerFileDialog(folder.write("all.psf", psf1Font(all)), allFiles);
    EXPECT_EQ(importCommand(state), model::glyphRange(250, 255));
    // Six glyphs fit from 250 on, and they are the first six of the file, 48 bytes, not its last
    // six.
    EXPECT_EQ(glyphsOf(250, 255), Bytes(all.begin(), all.begin() + 6 * 8));
    EXPECT_TRUE(untouchedOutside(250, 255));
}

struct ContentCase {
    std::string name;
    std::string fileName;
    Bytes content;
    // A filter chosen to disagree with the content, so that a format taken from the dialog would
    // fail the case.
    int filterIndex;
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class ContentDecidesTest : public FormatsMenuTest, public testing::WithParamInterface<ContentCase> {};

// The name's ending and the filter shown say one format, the content another.
TEST_P(ContentDecidesTest, OverTheExtensionAndTheFilter) {
    const ContentCase& c = GetParam();
    // The name's ending and the filter both go in here, while the glyphs compared below are the
    // same for all cases.
    importFile(folder.write(c.fileName, c.content), c.filterIndex);
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
    EXPECT_EQ(glyphsOf(0, 1), twoGlyphs);
    EXPECT_TRUE(untouchedOutside(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, ContentDecidesTest,
    testing::Values(
        ContentCase{"PsfNamedC", "font.c", psf2Font(twoGlyphs), 4},
        ContentCase{"GzipNamedPrg", "font.prg", fixtures::gzipOf(psf1Font([] {
                        // A PSF1 font has 256 glyphs, so the two are padded up to that number. The
                        // padding is the sentinel, which lets this case pass the check that the
                        // glyphs outside 0 and 1 are untouched.
                        Bytes all = twoGlyphs;
                        all.resize(256 * 8, sentinel);
                        return all;
                    }())),
                    0},
        ContentCase{"PngNamedBdf", "sheet.bdf", twoGlyphsPng(), 2},
        ContentCase{"BdfNamedPng", "font.png", fixtures::bytesOf(twoGlyphsBdf), 3},
        ContentCase{"BdfWithoutEnding", "font", fixtures::bytesOf(twoGlyphsBdf), 1},
        ContentCase{"PcfNamedFnt", "font.fnt", binary_fonts::pcfFont(binary_fonts::pcfFaceOf(twoGlyphs)), 0},
        ContentCase{"WindowsFontNamedFnt", "font.fnt", binary_fonts::windowsFont({0x300, 8, 8, 0, twoGlyphs}), 6},
        ContentCase{"FontProgramNamedBin", "font.bin",
                    binary_fonts::fontProgram({binary_fonts::windowsFont({0x200, 8, 8, 0, twoGlyphs})}), 0}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// The ending counts in capitals too: .PRG is read as a program while the filter says source code.
TEST_F(FormatsMenuTest, WithoutASignatureTheEndingDecidesWhateverFilterIsShown) {
    // Two address bytes, then glyphs: as a program the first glyph is 0x18...;
    // as source the same text would fail.
    importFile(folder.write("font.PRG", program(0x3000, twoGlyphs)), 4);
    EXPECT_EQ(glyphsOf(0, 1), twoGlyphs);
    // The opposite pair: text under .h with the program filter. It holds the cross alone, which
    // overwrites the box that the first import put at glyph 0.
    importFile(folder.write("bytes.h", fixtures::bytesOf("0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81")), 0);
    EXPECT_EQ(glyphsOf(0, 0), Bytes(twoGlyphs.begin() + 8, twoGlyphs.end()));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

struct BadImport {
    std::string name;
    std::string fileName;
    std::optional<fixtures::CaseBytes> content;  // nullopt: no file of that name
    // The text without the file's name, which the command adds on a second line and the test
    // appends in the same way.
    std::string problem;
};

void PrintTo(const BadImport& c, std::ostream* out) { *out << c.name; }

class BadImportTest : public FormatsMenuTest, public testing::WithParamInterface<BadImport> {};

TEST_P(BadImportTest, GivesOneMessageAndChangesNoGlyph) {
    const BadImport& c = GetParam();
    // For a missing file the name is formed but nothing is written. Otherwise bytes() supplies the
    // content, which a case may also give as a function, as GzipBomb does.
    const std::string name = c.content ? folder.write(c.fileName, c.content->bytes()) : folder.file(c.fileName);
    selectCode(7);
    importFile(name);
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Import", c.problem + "\n" + name}}));
    // A message alone is not enough: a reader that fails halfway must not have stored the glyphs
    // it had already read.
    EXPECT_TRUE(untouchedOutside(0, -1));
    // The folder is remembered although the import failed, so the next dialog opens where the user
    // was looking.
    EXPECT_EQ(state.lastDirectory, folder.path());
}

// Each case breaks a single thing, so the message can be traced to it. GzipBomb packs 17 MiB of
// zeros, small on disk but 1 MiB over what may be unpacked. RawGzip unpacks without trouble, but
// its 64 equal bytes carry no signature of a font format.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImportTest,
    testing::Values(
        BadImport{"Missing", "missing.psf", std::nullopt, "The file does not exist."},
        BadImport{"Empty", "empty.prg", Bytes{}, "The file is empty."},
        BadImport{"OneByteProgram", "one.prg", Bytes{0x00}, "The file is too short to hold a load address."},
        BadImport{"Psf8x16", "tall.psf", psf2Font(Bytes(32, 0x81), 16),
                  "The font's glyphs are 8 x 16 pixels; only 8 x 8 glyphs import."},
        BadImport{"PngOddSides", "odd.png", fixtures::rgbPng(12, 8, std::vector<std::uint32_t>(96, 0)),
                  "The picture is 12 x 8 pixels; its sides must be multiples of 8."},
        BadImport{"BdfWithoutEndchar", "cut.bdf",
                  fixtures::bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR a\nENCODING 65\n"
                                    "BBX 8 8 0 0\nBITMAP\n00\n00\n00\n00\n00\n00\n00\n00\nENDFONT\n"),
                  "A glyph has no ENDCHAR."},
        BadImport{"SourceOver255", "big.c", fixtures::bytesOf("{0x18, 256, 0x00}"), "The number 256 is over 255."},
        BadImport{"NoFormat", "notes.txt", fixtures::bytesOf("hello"),
                  "The file is in none of the formats that import."},
        BadImport{"PcfTablePastTheEnd", "font.fnt",
                  [] {
                      Bytes font = binary_fonts::pcfFont(binary_fonts::pcfFaceOf(twoGlyphs));
                      // The offset is 256 below 2 to the 32nd. Added to a larger table size in 32
                      // bits it would wrap round to a small number and seem to lie inside the
                      // file.
                      binary_fonts::set32(font, binary_fonts::pcfOffsetField(1), 0xFFFFFF00);
                      return font;
                  }(),
                  "A table of the PCF font lies past the end of the file."},
        BadImport{
            "FontProgramPastTheEnd", "font.fon",
            [] {
                Bytes program = binary_fonts::fontProgram({binary_fonts::windowsFont({0x200, 8, 8, 0, twoGlyphs})});
                // The font inside was built whole; this one field is then changed, so that the
                // file points past its own end.
                binary_fonts::set16(program, 0x8A, 0xFFFF);
                return program;
            }(),
            "A font in the file lies past the end of the file."},
        BadImport{"CpiOf65535CodePages", "ega.cpi",
                  [] {
                      Bytes file = binary_fonts::cpiFile({{437, {8}}});
                      // Raises the stated number of code pages to 65535 while the file holds one,
                      // so the count must be checked against the file's length as the pages are
                      // read.
                      binary_fonts::set16(file, 0x17, 0xFFFF);
                      return file;
                  }(),
                  "The CPI file says it holds 65535 code pages, but the file ends before."},
        BadImport{"Zip", "fonts.zip", Bytes{'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0, 0},
                  "The file is a zip archive. Unpack it and read the font inside."},
        BadImport{"GzipBomb", "bomb.bdf.gz", [] { return fixtures::gzipOf(Bytes(17 * 1024 * 1024, 0)); },
                  "The file unpacks to more than 16 MiB, more than any font file holds."},
        BadImport{"RawGzip", "font.fnt.gz", fixtures::gzipOf(Bytes(64, 0x18)),
                  "The file is in none of the formats that import."}),
    [](const testing::TestParamInfo<BadImport>& info) { return info.param.name; });

TEST_F(FormatsMenuTest, ACodePageFileGivesItsFirstCodePageAndNamesThoseItHolds) {
    Bytes glyphs = twoGlyphs;
    // A code page has 256 glyphs, so the rest is filled with the sentinel and the whole set can be
    // compared at the end.
    glyphs.resize(256 * 8, sentinel);
    const std::string name =
        folder.write("ega.cpi", binary_fonts::cpiFile({{850, {16, 14, 8}, 1, glyphs}, {437, {8}}, {866, {16, 8, 14}}}));
    importFile(name);
    // The message lists the code pages in the order of the file, not sorted, and it comes with a
    // successful import: here it informs and does not refuse.
    EXPECT_EQ(headless::messages(),
              (std::vector<Message>{{"Import", "Code page 850 came in; the file holds 850, 437, 866.\n" + name}}));
    EXPECT_EQ(glyphsOf(0, 255), glyphs);
}

TEST_F(FormatsMenuTest, AFolderIsRefused) {
    // The name has the ending of a PSF font, so the refusal has to come from what the name stands
    // for on disk.
    const std::string name = folder.file("fonts.psf");
    std::filesystem::create_directory(name);
    importFile(name);
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Import", "The name is that of a folder.\n" + name}}));
    EXPECT_TRUE(untouchedOutside(0, -1));
}

TEST_F(FormatsMenuTest, FilesUpTo16MiBAreRead) {
    const std::string atLimit = folder.write("limit.prg", program(0x3000, twoGlyphs));
    // Resizing appends zeros, so this is a program of exactly the largest size, with two glyphs
    // followed by blank ones.
    std::filesystem::resize_file(atLimit, formats::maxImportBytes);
    const std::string over = folder.write("over.prg", program(0x3000, twoGlyphs));
    std::filesystem::resize_file(over, formats::maxImportBytes + 1);

    // The file over the limit goes first, while the set still holds the sentinel and an untouched
    // set can be recognised.
    importFile(over);
    EXPECT_EQ(
        headless::messages(),
        (std::vector<Message>{{"Import", "The file is larger than 16 MiB, more than any font to import.\n" + over}}));
    EXPECT_TRUE(untouchedOutside(0, -1));
    headless::clearMessages();
    importFile(atLimit);
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
    EXPECT_EQ(glyphsOf(0, 1), twoGlyphs);
    // Zeros, not the sentinel: the long file did fill the set up to its last glyph, and the rest
    // of its 16 MiB was left out.
    EXPECT_EQ(glyphsOf(2, 255), Bytes(254 * 8, 0));
}

TEST_F(FormatsMenuTest, BdfPixelsOutsideTheCellAreCutAndSaidOnce) {
    // Both glyphs are 10 pixels wide; the two right-hand columns fall outside.
    const std::string name = folder.write(
        "wide.bdf",
        fixtures::bytesOf(
            "STARTFONT 2.1\nFONTBOUNDINGBOX 10 8 0 0\nCHARS 2\n"
            "STARTCHAR a\nENCODING 0\nBBX 10 8 0 0\nBITMAP\nFFC0\n0040\n0040\n0040\n0040\n0040\n0040\nFFC0\n"
            "ENDCHAR\nSTARTCHAR b\nENCODING 1\nBBX 10 8 0 "
            "0\nBITMAP\n8040\n0000\n0000\n0000\n0000\n0000\n0000\n0000\nENDCHAR\n"
            "ENDFONT\n"));
    importFile(name);
    EXPECT_EQ(headless::messages(),
              (std::vector<Message>{{"Import",
                                     "The font's cells are 10 x 8 pixels, not 8 x 8: 2 glyphs lost the set pixels "
                                     "outside the top left 8 x 8.\n" +
                                         name}}));
    // A row of 10 pixels takes two bytes. FFC0 sets columns 0 to 9 and keeps FF; 0040 sets column
    // 9 alone and becomes 0; 8040 sets columns 0 and 9 and keeps 80.
    EXPECT_EQ(glyphsOf(0, 1), (Bytes{0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FormatsMenuTest, AShortLastGlyphOfASourceIsImportedAndSaidOnce) {
    // The "#" marks hexadecimal numbers, as Z80 assemblers write them; three numbers leave 8 - 3 =
    // 5 rows to fill with 0.
    const std::string name = folder.write("short.asm", fixtures::bytesOf("\tdefb #18,#3C,#7E\n"));
    importFile(name);
    EXPECT_EQ(headless::messages(),
              (std::vector<Message>{{"Import",
                                     "The text holds 3 numbers, not a multiple of 8, so the last glyph was filled "
                                     "up with 5 empty rows.\n" +
                                         name}}));
    EXPECT_EQ(glyphsOf(0, 0), (Bytes{0x18, 0x3C, 0x7E, 0, 0, 0, 0, 0}));
}

// The export tests give the set a pattern and colours of their own.
class ExportTest : public FormatsMenuTest {
protected:
    // Runs after the base constructor, so the pattern replaces the sentinel and untouchedOutside()
    // has no meaning in these tests.
    ExportTest() {
        const Bytes pattern = fixtures::patternGlyphs(256);
        std::copy(pattern.begin(), pattern.end(), state.set.glyphs.begin());
        // Three different bytes in each colour, so that swapped red and blue, or swapped ink and
        // paper, would change the files.
        state.set.ink = model::rgb(0x12, 0x34, 0x56);
        state.set.paper = model::rgb(0xFE, 0xDC, 0xBA);
    }
};

TEST_F(ExportTest, ExportDialogIsTitledExportWithItsFilters) {
    exportFile("", 0);
    ASSERT_EQ(headless::dialogCalls().size(), 1u);
    const headless::DialogCall& call = headless::dialogCalls()[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.title, "Export");
    EXPECT_EQ(call.startPath, state.lastDirectory);
    EXPECT_EQ(call.filters,
              "C64 program (*.prg)|*.prg|PSF1 console font (*.psf)|*.psf|PSF2 console font (*.psf)|*.psf|"
              "BDF font (*.bdf)|*.bdf|PNG picture (*.png)|*.png|C source (*.c)|*.c|"
              "6502 assembler, ca65/64tass/dasm (*.s)|*.s|ACME assembler (*.a)|*.a|"
              "Z80 assembler (*.asm)|*.asm|x86 assembler, NASM (*.asm)|*.asm|yaff font (*.yaff)|*.yaff|"
              "hexdraw text (*.draw)|*.draw|Unifont hex (*.hex)|*.hex|BASIC DATA listing (*.bas)|*.bas|"
              "BBC Micro soft font (*.bbc)|*.bbc|ZX Spectrum +3DOS file (*.p3d)|*.p3d|"
              "tessery project (*.tessery)|*.tessery");
    // A cancelled file dialog ends the export, so the question for a load address must not follow,
    // even though filter 0 is the C64 program.
    EXPECT_TRUE(headless::inputDialogCalls().empty());
}

// Each filter with a name without extension: the filter's format and
// extension, the whole set, the set's colours; read back, the set's glyphs.
TEST_F(ExportTest, EveryFilterWritesItsFormat) {
    // In the order of the export filters. The two .psf and the two .asm entries belong to
    // different formats, which is why the loop goes by filter and not by ending.
    const char* extensions[] = {".prg", ".psf",  ".psf",  ".bdf", ".png", ".c",   ".s",   ".a",      ".asm",
                                ".asm", ".yaff", ".draw", ".hex", ".bas", ".bbc", ".p3d", ".tessery"};
    for (int filter = 0; filter < 17; ++filter) {
        SCOPED_TRACE(filter);
        const std::string_view format = exportFormats()[static_cast<std::size_t>(filter)]->name;
        const std::string base = folder.file("set" + std::to_string(filter));
        // These two formats ask for a load address. An answer queued for one of the others would
        // stay in the queue and be taken by a later filter.
        const bool hasLoadAddress = format == "prg" || format == "plus3";
        exportFile(base, filter, hasLoadAddress ? std::optional<std::string>("$3000") : std::nullopt);
        const std::string name = base + extensions[filter];
        const Bytes written = readBytes(name);
        // The address is passed for all formats here, also for those whose export asks for none.
        EXPECT_EQ(written, libraryExport(format, 0, 255, 0x3000));
        // A sheet reads back with its most common colour as paper, which in
        // this pattern is the ink; its bytes above hold the colours.
        if (format != "png") {
            // The name goes along because formats without a signature are recognised by their
            // ending.
            EXPECT_EQ(importGlyphs(written, name).value().glyphs, glyphsOf(0, 255));
        }
        EXPECT_EQ(state.lastDirectory, folder.path());
    }
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

struct ExtensionCase {
    std::string fileName;
    int filterIndex;
    // The format that must come out, whichever of the ending and the filter names it.
    std::string_view format;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.fileName << " with filter " << c.filterIndex; }

class ExtensionTest : public ExportTest, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(ExtensionTest, TheNamesExtensionDecidesWhereItNamesAFormat) {
    const ExtensionCase& c = GetParam();
    const std::string name = folder.file(c.fileName);
    // The address is queued for all cases and taken where the chosen format asks for it, as with
    // a.64c. A leftover answer does no harm, since each case makes a single export.
    exportFile(name, c.filterIndex, "$3000");
    EXPECT_EQ(readBytes(name), libraryExport(c.format, 0, 255, 0x3000));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

class PackedExportTest : public ExportTest, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(PackedExportTest, ANameEndingGzIsWrittenGzippedInTheFormatOfTheNameBefore) {
    const ExtensionCase& c = GetParam();
    const std::string name = folder.file(c.fileName);
    exportFile(name, c.filterIndex, "$3000");
    const Bytes written = readBytes(name);
    ASSERT_TRUE(hasGzipHeader(written));
    // The limit of 1 << 24 bytes, 16 MiB, is far above any file of 256 glyphs written here. The
    // unpacked bytes must equal the plain export, so packing adds a layer and changes nothing
    // inside.
    EXPECT_EQ(gunzip(written, 1 << 24).value(), libraryExport(c.format, 0, 255, 0x3000));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

// The ending before .gz counts, and .psf fits two formats, so filter 1 makes it PSF1 and filter 2
// PSF2. "a.gz" has no ending before it and takes the format of filter 5.
INSTANTIATE_TEST_SUITE_P(Names, PackedExportTest,
                         testing::Values(ExtensionCase{"a.bdf.gz", 0, "bdf"}, ExtensionCase{"a.psf.gz", 1, "psf1"},
                                         ExtensionCase{"a.psf.GZ", 2, "psf2"},
                                         ExtensionCase{"a.gz", 5, exportFormats()[5]->name}),
                         [](const testing::TestParamInfo<ExtensionCase>& info) {
                             std::string name = info.param.fileName + "_" + std::to_string(info.param.filterIndex);
                             // GoogleTest accepts letters, digits and underscores in the names of
                             // cases, so the dots are replaced.
                             for (char& c : name) c = c == '.' ? '_' : c;
                             return name;
                         });

// Where two formats share an ending, a filter that is one of them decides: .asm with filter 9 is
// NASM, with 8 Z80. With a filter of another format, .asm falls to Z80 and .psf to PSF2. The
// ending .fnt names no export format, so filter 7 decides and the name stays as typed.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         testing::Values(ExtensionCase{"a.bdf", 0, "bdf"}, ExtensionCase{"a.PNG", 5, "png"},
                                         ExtensionCase{"a.psf", 1, "psf1"}, ExtensionCase{"a.psf", 2, "psf2"},
                                         ExtensionCase{"a.psf", 4, "psf2"}, ExtensionCase{"a.asm", 9, "nasm"},
                                         ExtensionCase{"a.asm", 8, "z80"}, ExtensionCase{"a.asm", 6, "z80"},
                                         ExtensionCase{"a.h", 3, "c"}, ExtensionCase{"a.s", 7, "ca65"},
                                         ExtensionCase{"a.a", 6, "acme"}, ExtensionCase{"a.64c", 4, "prg"},
                                         ExtensionCase{"a.fnt", 7, "acme"}),
                         [](const testing::TestParamInfo<ExtensionCase>& info) {
                             // The filter number is part of the name because a.psf and a.asm occur
                             // several times, and the names within a suite must differ.
                             std::string name = info.param.fileName + "_" + std::to_string(info.param.filterIndex);
                             for (char& c : name) c = c == '.' ? '_' : c;
                             return name;
                         });

TEST_F(ExportTest, WithTheRangeTickedTheGlyphsFromTheLowerToTheHigherSlider) {
    // The sliders stand the wrong way round on purpose: the export takes the lower as its start,
    // so 40 and 20 give codes 20 to 40.
    tickRange(40, 20);
    exportFile(folder.file("range.c"), 5);
    const Bytes source = readBytes(folder.file("range.c"));
    EXPECT_EQ(source, libraryExport("c", 20, 40));
    EXPECT_NE(fixtures::textOf(source).find("codes 20 to 40"), std::string::npos);
    // The exported source reads back as the 21 glyphs of the range, without blank ones for codes 0
    // to 19.
    EXPECT_EQ(importGlyphs(source, "range.c").value().glyphs, glyphsOf(20, 40));

    // Code 0 of the set at $3000: glyph 20 lands at $3000 + 8 * 20 = $30A0.
    exportFile(folder.file("range.prg"), 0, "$3000");
    EXPECT_EQ(readBytes(folder.file("range.prg")), program(0x30A0, glyphsOf(20, 40)));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

struct AddressCase {
    std::string typed;
    int firstCode;                        // of the range exported
    // The address expected in the file, which is the typed one plus 8 for each code before the
    // range.
    std::optional<std::uint16_t> loadAt;  // nullopt: refused
    // Tells which of the two refusals is meant: a number whose glyphs run past 65535, or a text
    // that is no address at all.
    bool overflow = false;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << "text " << c.typed << " from code " << c.firstCode; }

class LoadAddressTest : public ExportTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(LoadAddressTest, TakesDollarHexOrDecimalUpTo65535) {
    const AddressCase& c = GetParam();
    // The range ends at 255 in all cases, so the last byte written is that of code 255 whatever
    // the first code is.
    tickRange(c.firstCode, 255);
    const std::string name = folder.file("set.prg");
    exportFile(name, 0, c.typed);
    ASSERT_EQ(headless::inputDialogCalls().size(), 1u);
    EXPECT_EQ(headless::inputDialogCalls()[0].title, "Load address");
    // The dialog offers $3000 as its text before anything is typed.
    EXPECT_EQ(headless::inputDialogCalls()[0].text, "$3000");
    if (c.loadAt) {
        EXPECT_EQ(headless::messages(), std::vector<Message>{});
        // The typed address is that of code 0, also when the range starts later: $F000 from code
        // 16 gives $F000 + 8 * 16 = $F080.
        EXPECT_EQ(readBytes(name), program(*c.loadAt, glyphsOf(c.firstCode, 255)));
        return;
    }
    const std::string text =
        c.overflow
            ? "\"" + c.typed + "\" is no address for these glyphs: code " + "255" + " would lie past 65535 ($FFFF)."
            : "\"" + c.typed + "\" is no address: type $ and hex, 0x and hex, or decimal, from 0 to 65535.";
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Load address", text}}));
    // A refused address must end the export before the file is created, not leave an empty one.
    EXPECT_FALSE(std::filesystem::exists(name));
}

// Code 255 ends 2047 bytes after the address, so $F800 reaches $FFFF exactly and $F801 is one too
// many. A range from 255 moves nothing: $F800 still works, with glyph 255 at $FFF8, and $F80F does
// not. Spaces around the number are allowed, but not a second number after it.
INSTANTIATE_TEST_SUITE_P(Typed, LoadAddressTest,
                         testing::Values(AddressCase{"$3000", 0, 0x3000}, AddressCase{"0xc000", 0, 0xC000},
                                         AddressCase{"2049", 0, 0x0801}, AddressCase{" $0800 ", 1, 0x0808},
                                         AddressCase{"0", 0, 0x0000}, AddressCase{"$F800", 0, 0xF800},
                                         AddressCase{"$F801", 0, std::nullopt, true}, AddressCase{"$F000", 16, 0xF080},
                                         AddressCase{"$F801", 16, std::nullopt, true},
                                         AddressCase{"65535", 255, std::nullopt, true},
                                         AddressCase{"$F80F", 255, std::nullopt, true},
                                         AddressCase{"$F800", 255, 0xFFF8}, AddressCase{"65536", 0, std::nullopt},
                                         AddressCase{"$10000", 0, std::nullopt}, AddressCase{"-1", 0, std::nullopt},
                                         AddressCase{"", 0, std::nullopt}, AddressCase{"$", 0, std::nullopt},
                                         AddressCase{"0x", 0, std::nullopt}, AddressCase{"3000h", 0, std::nullopt},
                                         AddressCase{"12a", 0, std::nullopt}, AddressCase{"$3000 1", 0, std::nullopt}),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                             // The index keeps the names apart, since texts that differ in signs
                             // alone would turn into the same underscores.
                             std::string name = "Case" + std::to_string(info.index) + "_";
                             // isalnum() is undefined for negative values, which a plain char may
                             // have; hence the cast to unsigned char.
                             for (const char c : info.param.typed)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_from_" + std::to_string(info.param.firstCode);
                         });

TEST_F(ExportTest, CancellingTheLoadAddressWritesNothing) {
    const std::string name = folder.file("set.prg");
    // Without an address no answer is queued: the file dialog is answered with a name, and the
    // question that follows is cancelled.
    exportFile(name, 0, std::nullopt);
    EXPECT_EQ(headless::inputDialogCalls().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

TEST_F(ExportTest, ACancelledDialogWritesNothingAndKeepsTheFolder) {
    // Taken before both commands, since a cancelled dialog has no file whose folder could be
    // remembered.
    const std::string before = state.lastDirectory;
    exportFile("", 0);
    importFile("");
    EXPECT_EQ(state.lastDirectory, before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(headless::messages(), std::vector<Message>{});
}

TEST_F(ExportTest, AFailedSaveIsShownAsTheFontSavesShowIt) {
    const std::string name = folder.file("no/such/folder/set");
    exportFile(name, 3);
    // The message has the title and the form of a failed font save, and names the file with the
    // .bdf that filter 3 added.
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Save file", "File Error:" + name + ".bdf"}}));
    // The directory is taken over although the save failed and the folder does not exist.
    EXPECT_EQ(state.lastDirectory, folder.file("no/such/folder/"));
}

TEST_F(ExportTest, AnExportOverAnOldFileReplacesIt) {
    // 5000 bytes of old text under a name whose ending decides for ACME. Filter 0, the C64
    // program, is overruled, so no load address is asked for, and the comparison with the whole
    // file shows any rest of the old text.
    const std::string name = folder.write("old.a", Bytes(5000, 'x'));
    exportFile(name, 0);
    EXPECT_EQ(readBytes(name), libraryExport("acme", 0, 255));
}

}  // namespace
