// tessery-cli with packed files, contents it does not read, long raw files
// and the formats' read options: what each command reads, writes and says.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "formats/gzip.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "interchange/interchange_fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The expected bytes come from the writer called in process, with all settings but the glyphs at
// their defaults, so the tool's output is checked against the library's.
Bytes psf2Of(const Bytes& glyphs) {
    ExportInput input;
    input.glyphs = glyphs;
    return writePsf2(input).value();
}

// At scale 2 an 8 x 8 glyph takes 16 x 16 picture pixels, and 256 glyphs make the 256 x 256 sheet
// that the read option cases rely on.
Bytes sheetOf(const Bytes& glyphs, int scale) {
    ExportInput input;
    input.glyphs = glyphs;
    input.scale = scale;
    return writePngSheet(input).value();
}

// Converts one input twice for each format, to a plain name and to that name with .gz. Equal bytes
// after unpacking show that packing wraps the finished file and changes nothing in it.
TEST(PackedOutput, ANameEndingGzIsWrittenGzippedInEveryFormat) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(2048);
    folder.write("font.fnt", glyphs);
    for (const std::string format : {"psf2", "bdf", "raw", "c"}) {
        // Of one stem: labels and font names come from it.
        std::string plain = "font-";
        plain.append(format).append(".").append(format);
        const std::string packed = plain + ".gz";
        ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "--to", format, "-o", plain}).status, 0) << format;
        const CliRun run = runCli(folder, {"convert", "font.fnt", "--to", format, "-o", packed});
        EXPECT_EQ(run.status, 0) << run.err;
        const Bytes written = readBytes(folder.file(packed));
        ASSERT_TRUE(hasGzipHeader(written)) << format;
        EXPECT_EQ(gunzip(written, 1 << 24).value(), readBytes(folder.file(plain))) << format;
    }
    // Without --to, the name before ".gz" tells the format.
    ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "-o", "named.psf.gz"}).status, 0);
    EXPECT_EQ(gunzip(readBytes(folder.file("named.psf.gz")), 1 << 24).value(), psf2Of(glyphs));
}

TEST(PackedOutput, GzipAndFileAgreeThatItIsGzip) {
    TempFolder folder;
    folder.write("font.fnt", countingBytes(2048));
    ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "-o", "font.bdf.gz"}).status, 0);
    // gzip -t checks the whole stream, checksum included, before the start is unpacked. A
    // pipeline's status is that of its last command, here head, and 9 bytes are the length of
    // STARTFONT, the word a BDF file opens with.
    const CliRun tested = runShell(folder, "gzip -t font.bdf.gz && gzip -dc font.bdf.gz | head -c 9");
    EXPECT_EQ(tested.status, 0) << tested.err;
    EXPECT_EQ(tested.out, "STARTFONT");
    const CliRun described = runShell(folder, "file -b font.bdf.gz");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the details after it open.
    EXPECT_EQ(described.out.rfind("gzip compressed data", 0), 0U) << described.out;
}

TEST(PackedInput, AFileGzippedByGzipIsReadAsWhatItHolds) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(2048);
    folder.write("font.fnt", glyphs);
    ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "-o", "font.bdf"}).status, 0);
    // gzip replaces its argument, so only the packed forms of font.bdf and raw.fnt remain to be
    // read, while font.fnt survives because a copy is packed. With -n the header carries no
    // original name from which a format could be told.
    ASSERT_EQ(runShell(folder, "gzip -n font.bdf && cp font.fnt raw.fnt && gzip -n raw.fnt").status, 0);
    const CliRun info = runCli(folder, {"info", "font.bdf.gz", "--json"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"bdf (gzip)\""), std::string::npos) << info.out;
    for (const std::string input : {"font.bdf.gz", "raw.fnt.gz"}) {
        const CliRun run = runCli(folder, {"convert", input, "-o", "back.fnt"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readBytes(folder.file("back.fnt")), glyphs) << input;
    }
}

TEST(PackedInput, IntoAFolderAPackedInputIsNamedWithoutItsGz) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(2048);
    folder.write("font.fnt", glyphs);
    ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "-o", "font.bdf.gz"}).status, 0);
    std::filesystem::create_directory(folder.file("out"));
    const CliRun run = runCli(folder, {"convert", "font.bdf.gz", "--out-dir", "out", "--to", "psf2"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The input's name loses .gz and then .bdf, and gets the .psf of psf2: font.bdf.gz becomes
    // out/font.psf, which is not packed.
    EXPECT_EQ(readBytes(folder.file("out/font.psf")), psf2Of(glyphs));
}

TEST(UnreadContent, AZipIsRefusedByNameWithNoOutputUnlessRawIsAsked) {
    TempFolder folder;
    Bytes zip{'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0};
    // Filled up to 64 bytes, the file is eight whole glyphs of 8 bytes, so the raw run below has
    // nothing to cut and must return it unchanged.
    zip.resize(64, 0x41);
    folder.write("font.fnt", zip);
    // A .fnt name otherwise reads as raw, so here the contents have to win over the name; --from
    // raw in the second run overrules them.
    const CliRun run = runCli(folder, {"convert", "font.fnt", "-o", "out.psf"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tessery-cli: font.fnt: The file is a zip archive. Unpack it and read the font inside.\n");
    EXPECT_FALSE(exists(folder.file("out.psf")));
    const CliRun raw = runCli(folder, {"convert", "font.fnt", "--from", "raw", "-o", "out.fnt"});
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(readBytes(folder.file("out.fnt")), zip);
}

TEST(RawInput, AFileOfMoreThan256GlyphsIsCutWithANoteOnStandardError) {
    TempFolder folder;
    // These are 512 glyphs of 8 bytes. The first 256 take 2048 bytes and the other 2048 are left;
    // the cut is reported but is no failure, hence exit status 0.
    const Bytes rom = countingBytes(4096);
    folder.write("rom.bin", rom);
    const CliRun run = runCli(folder, {"convert", "rom.bin", "-o", "out.fnt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "tessery-cli: rom.bin: The file holds 4096 bytes: its first 256 glyphs came in and the 2048 bytes after "
              "them were left.\n");
    EXPECT_EQ(readBytes(folder.file("out.fnt")), Bytes(rom.begin(), rom.begin() + 2048));
}

// An empty err is read by the status: with 2 the message need only point to --help, with another
// status standard error must be empty.
struct OptionRun {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string what;
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

void PrintTo(const OptionRun& c, std::ostream* out) { *out << c.what; }

class ReadOptionRuns : public testing::TestWithParam<OptionRun> {};

TEST_P(ReadOptionRuns, GiveTheReaderItsSettingsOrSayWhy) {
    TempFolder folder;
    folder.write("font.fnt", fixtures::patternGlyphs(256));
    folder.write("sheet2.png", sheetOf(fixtures::patternGlyphs(256), 2));
    const CliRun run = runCli(folder, GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    if (GetParam().status == 2 && GetParam().err.empty()) {
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    } else {
        EXPECT_EQ(run.err, GetParam().err);
    }
    if (run.status == 0 && exists(folder.file("out.fnt"))) {
        EXPECT_EQ(readBytes(folder.file("out.fnt")), fixtures::patternGlyphs(256));
    }
}

// The sheet has 16 glyphs a side, 16 x 8 x 2 = 256 pixels. A cell of 16 x 16 therefore fits, while
// --scale 3 needs cells of 24 and 256 is no multiple of that. A misused or malformed option exits
// with 2, a setting the picture does not fit with 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptionRuns,
    testing::Values(
        OptionRun{"cell_of_a_scaled_sheet", {"convert", "sheet2.png", "--cell", "16x16", "-o", "out.fnt"}, 0, ""},
        OptionRun{"scale_in_info", {"info", "sheet2.png", "--scale", "2"}, 0, ""},
        OptionRun{"cell_in_diff", {"diff", "sheet2.png", "sheet2.png", "--cell", "16x16"}, 0, ""},
        OptionRun{"found_without_options", {"convert", "sheet2.png", "-o", "out.fnt"}, 0, ""},
        OptionRun{"cell_for_raw",
                  {"convert", "font.fnt", "--cell", "16x16", "-o", "out.psf"},
                  2,
                  "tessery-cli: font.fnt: The --cell option is for png files; this file is read as raw.\n"},
        OptionRun{"scale_for_raw_in_info",
                  {"info", "font.fnt", "--scale", "2"},
                  2,
                  "tessery-cli: font.fnt: The --scale option is for png files; this file is read as raw.\n"},
        OptionRun{"bad_cell", {"info", "sheet2.png", "--cell", "big"}, 2, ""},
        OptionRun{"bad_scale", {"info", "sheet2.png", "--scale", "0"}, 2, ""},
        OptionRun{"wrong_scale",
                  {"info", "sheet2.png", "--scale", "3"},
                  3,
                  "tessery-cli: sheet2.png: The picture is 256 x 256 pixels, not a whole number of cells of 24 x 24 "
                  "at --scale 3.\n"}),
    [](const testing::TestParamInfo<OptionRun>& info) { return info.param.what; });

// In convert, --scale sizes the picture written, so it is accepted with a raw input, where info
// refuses it. GoogleTest registers the parameterized suite as Cases/ReadOptionRuns, so this plain
// test does not clash with it.
TEST(ReadOptionRuns, ConvertsScaleStaysTheOutputsAndTheHelpNamesTheReadOptions) {
    TempFolder folder;
    folder.write("font.fnt", fixtures::patternGlyphs(256));
    ASSERT_EQ(runCli(folder, {"convert", "font.fnt", "--scale", "2", "-o", "big.png"}).status, 0);
    EXPECT_EQ(readBytes(folder.file("big.png")), sheetOf(fixtures::patternGlyphs(256), 2));
    for (const std::string command : {"convert", "apply", "info", "render", "diff"}) {
        const CliRun help = runCli(folder, {command, "--help"});
        EXPECT_NE(help.out.find("--cell"), std::string::npos) << command;
    }
    EXPECT_NE(runCli(folder, {"info", "--help"}).out.find("--scale"), std::string::npos);
}

}  // namespace
