// convert: formats by name, extension and content, the codes taken and
// where they land, many inputs into a folder, the exit statuses, and the
// atomic save.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "formats/format_registry.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "interchange/binary_font_fixtures.h"
#include "interchange/interchange_fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected PSF2 bytes come from the program's own writer, so a comparison with them checks which
// glyphs the command took and at which codes, not the PSF layout itself. firstCode is the code of
// the first glyph in glyphs. A refusal by the writer surfaces at value().
Bytes psf2Of(const Bytes& glyphs, int firstCode = 0) {
    ExportInput input;
    input.glyphs = glyphs;
    input.firstCode = firstCode;
    return writePsf2(input).value();
}

// Copies count bytes starting at offset from. The iterators are not checked, so from + count must
// not pass the end of bytes. With glyphs of 8 bytes, slice(glyphs, 8, 8) is the second glyph.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(Convert, RawToPsfIsTheLibrarysPsf) {
    TempFolder folder;
    // 2048 bytes are 256 glyphs of 8 rows, one for every code from 0 to 255.
    const Bytes glyphs = countingBytes(2048);
    folder.write("font.fnt", glyphs);
    const CliRun run = runCli(folder, {"convert", "font.fnt", "-o", "font.psf"});
    EXPECT_EQ(run.status, 0) << run.err;
    // A conversion with nothing to remark on must be silent, so standard error is compared as well
    // as the status.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readBytes(folder.file("font.psf")), psf2Of(glyphs));
}

TEST(Convert, ChoosesTheFormatByOptionExtensionAndContent) {
    TempFolder folder;
    // Two glyphs, which land at codes 0 and 1 when no --at is given.
    const Bytes glyphs = countingBytes(16);
    folder.write("two.fnt", glyphs);
    // A PSF under a name that says nothing is found by its content.
    folder.write("font.data", psf2Of(glyphs));
    // An empty expected stands for the PNG, whose bytes are made only after the table is built. A
    // new case that really expects an empty file would be compared with the PNG instead.
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        Bytes expected;
    };
    // The table's psf1 and prg entries are written from this input while it still has its default
    // colours and scale.
    ExportInput input;
    input.glyphs = glyphs;
    // The range 0-1 in the d.bin case gives back the 16 glyph bytes without the PSF header. In the
    // f.fnt case the PSF is taken as raw rows, so code 0 holds the first 8 bytes of the header.
    const std::vector<Case> cases{
        {{"convert", "two.fnt", "-o", "a.psf"}, "a.psf", psf2Of(glyphs)},
        {{"convert", "two.fnt", "-o", "b.out", "--to", "psf1"}, "b.out", writePsf1(input).value()},
        {{"convert", "two.fnt", "-o", "c.prg"}, "c.prg", formatNamed("prg")->write(input).value()},
        {{"convert", "font.data", "-o", "d.bin", "--range", "0-1"}, "d.bin", glyphs},
        {{"convert", "two.fnt", "-o", "e.png", "--ink", "FF0000", "--paper", "#000080", "--scale", "2"}, "e.png", {}},
        // --from reads PSF bytes as raw glyph rows.
        {{"convert", "font.data", "--from", "raw", "-o", "f.fnt", "--range", "0-0"},
         "f.fnt",
         slice(psf2Of(glyphs), 0, 8)},
    };
    // The same values as --ink, --paper and --scale in the e.png case, set after the table so that
    // its other entries are not made with them. That case gives one colour with a # and one
    // without, and both must be understood.
    input.ink = 0xFF0000;
    input.paper = 0x000080;
    input.scale = 2;
    const Bytes png = writePngSheet(input).value();
    for (const Case& c : cases) {
        const CliRun run = runCli(folder, c.arguments);
        EXPECT_EQ(run.status, 0) << c.output << ": " << run.err;
        // The output name labels a failure, as the cases share these two checks.
        EXPECT_EQ(readBytes(folder.file(c.output)), c.expected.empty() ? png : c.expected) << c.output;
    }
}

// A name that says raw does not make a PSF raw: its header is no glyphs, and
// the output has the font's glyphs at their codes, as the editor imports it.
// A raw font whose first bytes look like a header stays raw.
TEST(Convert, TheContentDecidesBeforeARawName) {
    // Two files with names ending in .bin go through the same command: one is a PSF, the other raw
    // glyphs that merely begin like one.
    TempFolder folder;
    const Bytes glyphs = countingBytes(2048);
    folder.write("font.bin", psf2Of(glyphs));
    Bytes rawLikePsf = glyphs;
    // 0x36 0x04 is the magic number of PSF1. The size stays at 2048 bytes, so this is still a full
    // set of raw glyphs, and the two changed bytes must reach the output as rows of the first
    // glyph.
    rawLikePsf[0] = 0x36;
    rawLikePsf[1] = 0x04;
    folder.write("raw.bin", rawLikePsf);
    CliRun run = runCli(folder, {"convert", "font.bin", "-o", "out.psf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(folder.file("out.psf")), psf2Of(glyphs));
    run = runCli(folder, {"convert", "raw.bin", "-o", "raw.psf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(folder.file("raw.psf")), psf2Of(rawLikePsf));
    run = runCli(folder, {"info", "font.bin"});
    // Only the lines ahead of the first "glyphs" are compared, so the rest of what info prints may
    // change without breaking this test.
    EXPECT_EQ(run.out.substr(0, run.out.find("glyphs")), "file: font.bin\nformat: psf2\n");
}

// The binary fonts that are only read, each found by its content whatever
// its name, with what the read tells on standard error.
TEST(Convert, ReadsTheBinaryFontsByTheirContent) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(2048);
    // told is the whole of standard error, not a part of it; empty means that the read must say
    // nothing.
    struct Case {
        std::string name;
        Bytes content;
        std::string told;
    };
    // All four hold the same 2048 glyph bytes, so one expected PSF serves them. The CPI file has
    // two code pages: the glyphs of 437 are to come in, and the message names both pages so that
    // the user learns of the other.
    const std::vector<Case> cases{
        {"x11.fnt", binary_fonts::pcfFont(binary_fonts::pcfFaceOf(glyphs)), ""},
        {"terminal.fnt", binary_fonts::windowsFont({0x300, 8, 8, 0, glyphs}), ""},
        {"terminal.bin", binary_fonts::fontProgram({binary_fonts::windowsFont({0x200, 8, 8, 0, glyphs})}), ""},
        {"ega.bin", binary_fonts::cpiFile({{437, {16, 8}, 1, glyphs}, {850, {8}}}),
         "tessery-cli: ega.bin: Code page 437 came in; the file holds 437, 850.\n"},
    };
    for (const Case& c : cases) {
        folder.write(c.name, c.content);
        // The output name is the whole input name with .psf added, which chooses the format and
        // keeps the two files apart.
        const CliRun run = runCli(folder, {"convert", c.name, "-o", c.name + ".psf"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.told);
        EXPECT_EQ(readBytes(folder.file(c.name + ".psf")), psf2Of(glyphs)) << c.name;
    }
}

TEST(Convert, LoadsAtTheCodeAndWritesTheRangeAsked) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(24);  // three glyphs
    folder.write("three.fnt", glyphs);
    // Landing at 254, the third glyph falls off the end of the set.
    CliRun run = runCli(folder, {"convert", "three.fnt", "--at", "254", "-o", "late.psf"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 254 and 255 are the last two codes, so 16 of the 24 bytes remain, and the output starts at
    // code 254 rather than 0. The dropped glyph does not make the run fail.
    EXPECT_EQ(readBytes(folder.file("late.psf")), psf2Of(slice(glyphs, 0, 16), 254));
    // The range counts in codes after loading, not in glyphs of the file. The three glyphs land at
    // 65, 66 and 67, so 66-66 is the second one, bytes 8 to 15.
    run = runCli(folder, {"convert", "three.fnt", "--at", "65", "--range", "66-66", "-o", "b.fnt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(folder.file("b.fnt")), slice(glyphs, 8, 8));
    // A short raw file fills only what it has; the rest of its last glyph is blank.
    folder.write("short.fnt", {0x18, 0x3C});
    run = runCli(folder, {"convert", "short.fnt", "-o", "short.out", "--to", "raw"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Two bytes in and eight out: the glyph is completed with six zero rows, and the codes the
    // file did not reach are not written.
    EXPECT_EQ(readBytes(folder.file("short.out")), (Bytes{0x18, 0x3C, 0, 0, 0, 0, 0, 0}));
}

TEST(Convert, TheLoadAddressIsThatOfCodeZeroAsTheEditorAsksIt) {
    TempFolder folder;
    folder.write("one.fnt", countingBytes(8));
    // The address is where code 0 would lie, although the file starts at code 2. Two glyphs of 8
    // bytes further on is $C000 + 16 = $C010.
    CliRun run = runCli(folder, {"convert", "one.fnt", "--at", "2", "--load-address", "$C000", "-o", "one.prg"});
    EXPECT_EQ(run.status, 0) << run.err;
    // A program file begins with its load address, low byte first, so $C010 is 0x10 0xC0. The
    // glyph rows follow directly.
    Bytes expected{0x10, 0xC0};
    const Bytes glyph = countingBytes(8);
    expected.insert(expected.end(), glyph.begin(), glyph.end());
    EXPECT_EQ(readBytes(folder.file("one.prg")), expected);
    // The last byte of code 1 would lie at 65536; at 65535 it fits.
    run = runCli(folder, {"convert", "one.fnt", "--at", "1", "--load-address", "65521", "-o", "late.prg"});
    // Code 1 starts at 65521 + 8 = 65529 and its eighth row would be at 65536, one past the last
    // address. This counts as a wrong option, hence status 2 and not 4.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tessery-cli: late.prg: --load-address 65521 is no address for these glyphs: code 1 would lie past "
              "65535 ($FFFF)\n");
    // The refusal must come before the output is created.
    EXPECT_FALSE(exists(folder.file("late.prg")));
    run = runCli(folder, {"convert", "one.fnt", "--at", "1", "--load-address", "65520", "-o", "last.prg"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 65520 + 8 is 65528, or $FFF8, whose high byte stands second in the file.
    EXPECT_EQ(readBytes(folder.file("last.prg"))[1], 0xFF);
    // Only a program file has a load address.
    EXPECT_EQ(runCli(folder, {"convert", "one.fnt", "--at", "1", "--load-address", "65521", "-o", "a.psf"}).status, 0);
}

// Listings, text fonts and machine fonts come in as what they hold, not as
// their bytes, whatever the name says.
TEST(Convert, TextAndMachineFontsAreReadForWhatTheyHoldWhateverTheirName) {
    TempFolder folder;
    // The eight rows that each file below spells in its own way; the listing, for example, has 24
    // for 0x18 and 60 for 0x3C.
    const Bytes letterA{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};
    // The same text is used under two names, .bas and .txt, to show that the extension does not
    // change how it is read.
    const std::string listing = "10 DATA 24,60,102,126,102,102,102,0\n";
    const std::vector<std::pair<std::string, Bytes>> files{
        {"listing.bas", fixtures::bytesOf(listing)},
        {"listing.txt", fixtures::bytesOf(listing)},
        {"font.txt", fixtures::bytesOf("0000:183C667E66666600\n")},
        {"drawn.txt", fixtures::bytesOf("00:\t---##---\n\t--####--\n\t-##--##-\n\t-######-\n\t-##--##-\n\t-##--##-\n"
                                        "\t-##--##-\n\t--------\n")},
        {"font.bin", fixtures::bbcSoftFont(0, letterA)},
        {"FONT.BIN", fixtures::plus3File(letterA)}};
    for (const auto& [name, content] : files) {
        folder.write(name, content);
        // The runs share out.fnt. A failed run would leave the right bytes of the run before in
        // it, so the status check is needed beside the comparison.
        const CliRun run = runCli(folder, {"convert", name, "--to", "raw", "-o", "out.fnt"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(readBytes(folder.file("out.fnt")), letterA) << name;
    }
}

// A +3DOS file takes the same option with its own default, CHARS of a set
// in the top of memory; the header says where the first glyph written goes.
TEST(Convert, APlus3FileLoadsAtItsOwnDefaultOrTheAddressGivenForCodeZero) {
    TempFolder folder;
    folder.write("one.fnt", countingBytes(8));
    // address holds the extra arguments, none for the default. low and high are the two bytes of
    // the address expected in the header.
    struct AddressCase {
        std::vector<std::string> address;
        std::uint8_t low, high;
    };
    // The glyph is at code 32, which lies 32 * 8 = 256 bytes, or $100, above code 0. So $C000
    // becomes $C100, and 64000, which is $FA00, becomes $FB00. The default of $F900 means that
    // code 0 is taken to be at $F800.
    for (const AddressCase& c : {AddressCase{{}, 0x00, 0xF9}, AddressCase{{"--load-address", "$C000"}, 0x00, 0xC1},
                                 AddressCase{{"--load-address", "64000"}, 0x00, 0xFB}}) {
        std::vector<std::string> arguments{"convert", "one.fnt", "--at", "32", "-o", "one.p3d"};
        arguments.insert(arguments.end(), c.address.begin(), c.address.end());
        const CliRun run = runCli(folder, arguments);
        // Stops the test here, as the file read next would be missing or left from the run before.
        ASSERT_EQ(run.status, 0) << run.err;
        const Bytes file = readBytes(folder.file("one.p3d"));
        // The 128 bytes of the +3DOS header and one glyph of 8. The size must hold before bytes 18
        // and 19 are looked at.
        ASSERT_EQ(file.size(), 136U);
        EXPECT_EQ(file[18], c.low);
        EXPECT_EQ(file[19], c.high);
    }
    // With code 0 at 65535, code 32 would start at 65791, past the end of memory, so this is
    // refused as for a program file.
    const CliRun run = runCli(folder, {"convert", "one.fnt", "--at", "32", "--load-address", "65535", "-o", "x.p3d"});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(exists(folder.file("x.p3d")));
}

TEST(Convert, ASourceWithAShortLastGlyphIsConvertedAndSaidOnStandardError) {
    TempFolder folder;
    // Two numbers are two rows of a glyph, so six are missing from it.
    folder.write("short.c", fixtures::bytesOf("const unsigned char f[] = { 0x18, 0x3C };\n"));
    folder.write("whole.asm", fixtures::bytesOf("\tdefb #18,#3C,#7E,#FF,#FF,#7E,#3C,#18\n"));
    // The part of the message after the input's name, shared by the run that names the file and
    // the one that reads it from standard input.
    const std::string said =
        ": The text holds 2 numbers, not a multiple of 8, so the last glyph was filled up with 6 "
        "empty rows.\n";
    CliRun run = runCli(folder, {"convert", "short.c", "-o", "short.fnt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tessery-cli: short.c" + said);
    EXPECT_EQ(readBytes(folder.file("short.fnt")), (Bytes{0x18, 0x3C, 0, 0, 0, 0, 0, 0}));
    // Piped text has no file name to show, so the message calls it standard input. Here --from
    // names the format outright.
    run = runCli(folder, {"convert", "--from", "c", "-", "-o", "piped.fnt"}, folder.file("short.c"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tessery-cli: standard input" + said);
    run = runCli(folder, {"convert", "whole.asm", "-o", "whole.fnt"});
    EXPECT_EQ(run.status, 0);
    // Eight numbers make one whole glyph, so nothing was filled up and nothing is said.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readBytes(folder.file("whole.fnt")), (Bytes{0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18}));
}

TEST(Convert, ManyInputsGoOnPastABadOne) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    folder.write("a.fnt", countingBytes(8));
    // The PSF1 magic and one byte more, while that header is four bytes long.
    folder.write("bad.psf", {0x36, 0x04, 0});
    folder.write("c.fnt", countingBytes(16, 3));
    // The two bad inputs stand between the good ones, so c.fnt is converted only if the run goes
    // on after both kinds of failure.
    const CliRun run =
        runCli(folder, {"convert", "a.fnt", "bad.psf", "missing.fnt", "c.fnt", "--out-dir", "out", "--to", "c"});
    // The status tells of the failed inputs even though the other outputs were written.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "tessery-cli: bad.psf: The PSF header is cut short.\n"
              "tessery-cli: missing.fnt: cannot be opened: No such file or directory\n");
    EXPECT_TRUE(exists(folder.file("out/a.c")));
    EXPECT_TRUE(exists(folder.file("out/c.c")));
    EXPECT_FALSE(exists(folder.file("out/bad.c")));
    EXPECT_NE(textOfFile(folder.file("out/c.c")).find("const unsigned char c_glyphs[]"), std::string::npos);
}

// Enough inputs for the conversion's threads, bad ones among them: their
// messages come in the inputs' order, and the good ones are all written,
// an old output keeping its mode.
TEST(Convert, ManyInputsKeepTheirMessagesInTheirOrder) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    // 7 is neither kind of bad index below, so this old file is to be replaced. Its mode is set to
    // 0600 so that a replacement with a default mode would show.
    folder.write("out/font7.psf", {1, 2, 3});
    ASSERT_EQ(::chmod(folder.file("out/font7.psf").c_str(), 0600), 0);
    std::vector<std::string> arguments{"convert"};
    std::string expectedErr;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "font" + std::to_string(i);
        // Remainder 5 gives a cut PSF, at 5, 102, 199, 296 and 393. Remainder 50 gives a name that
        // is never written, at 50, 147, 244 and 341. That leaves 391 good inputs, with the bad
        // ones spread through the run.
        if (i % 97 == 5) {
            folder.write(name + ".psf", {0x36, 0x04, 0});
            arguments.push_back(name + ".psf");
            // Messages are gathered in the order of the arguments, which is the order that
            // standard error must have however the threads finish.
            expectedErr += "tessery-cli: " + name + ".psf: The PSF header is cut short.\n";
        } else if (i % 97 == 50) {
            arguments.push_back(name + ".fnt");
            expectedErr += "tessery-cli: " + name + ".fnt: cannot be opened: No such file or directory\n";
        } else {
            folder.write(name + ".fnt", countingBytes(8, i));
            arguments.push_back(name + ".fnt");
        }
    }
    for (const char* option : {"--out-dir", "out", "--to", "psf2"}) arguments.emplace_back(option);

    const CliRun run = runCli(folder, arguments);

    EXPECT_EQ(run.status, 3);
    // One comparison of the whole text finds a missing, doubled, mixed or misplaced message.
    EXPECT_EQ(run.err, expectedErr);
    for (int i = 0; i < 400; ++i) {
        const std::string output = folder.file("out/font" + std::to_string(i) + ".psf");
        // Must stay the opposite of the two conditions that made the bad inputs above.
        const bool good = i % 97 != 5 && i % 97 != 50;
        EXPECT_EQ(exists(output), good) << output;
        if (good) {
            // The second argument makes the bytes depend on i, to tell apart outputs that got
            // another input's glyphs.
            EXPECT_EQ(readBytes(output), psf2Of(countingBytes(8, i))) << output;
        }
    }
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("out/font7.psf").c_str(), &info), 0);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0600U);
}

TEST(Convert, AFailedOutputAmongManyIsExitStatusFour) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    // A folder where the output of b should go cannot be replaced by a file.
    std::filesystem::create_directory(folder.file("out/b.psf"));
    folder.write("a.fnt", countingBytes(8));
    folder.write("b.fnt", countingBytes(8));
    const CliRun run = runCli(folder, {"convert", "a.fnt", "b.fnt", "--out-dir", "out", "--to", "psf2"});
    // Both inputs are good and only a save failed, which is 4; a bad input gives 3.
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "tessery-cli: out/b.psf: cannot be created or replaced: Is a directory\n");
    EXPECT_EQ(readBytes(folder.file("out/a.psf")), psf2Of(countingBytes(8)));
}

TEST(Convert, ABadInputLeavesTheOldOutputAsItWas) {
    TempFolder folder;
    folder.write("old.psf", {1, 2, 3});
    // The BDF text has a glyph but no FONTBOUNDINGBOX line, so the read fails after the file was
    // opened and recognised.
    folder.write("bad.bdf", fixtures::bytesOf("STARTFONT 2.1\nSTARTCHAR a\nENCODING 1\nBITMAP\nENDCHAR\nENDFONT\n"));
    const CliRun run = runCli(folder, {"convert", "bad.bdf", "-o", "old.psf"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tessery-cli: bad.bdf: A glyph comes before the FONTBOUNDINGBOX.\n");
    // These three bytes are no font, so they can only be there if the old file was left alone.
    EXPECT_EQ(readBytes(folder.file("old.psf")), (Bytes{1, 2, 3}));
    // A good one replaces it whole and leaves no temporary file.
    folder.write("good.fnt", countingBytes(8));
    EXPECT_EQ(runCli(folder, {"convert", "good.fnt", "-o", "old.psf"}).status, 0);
    EXPECT_EQ(readBytes(folder.file("old.psf")), psf2Of(countingBytes(8)));
    // The three entries are old.psf, bad.bdf and good.fnt; a temporary file left by either run
    // would make a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(Convert, UsageErrorsAreExitStatusTwoAndWriteNothing) {
    TempFolder folder;
    folder.write("a.fnt", countingBytes(8));
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // a part of what standard error says
    };
    // Some cases are wrong by their options alone, others by a value out of range, such as 256
    // where codes end at 255. Giving a.fnt twice is refused because both would be written to a.c.
    const std::vector<Case> cases{
        {{"convert", "a.fnt"}, "convert needs -o OUT"},
        {{"convert", "a.fnt", "a.fnt", "-o", "x.psf"}, "several inputs need --out-dir"},
        {{"convert", "a.fnt", "--out-dir", "."}, "--out-dir requires --to"},
        {{"convert", "a.fnt", "-o", "x.psf", "--out-dir", ".", "--to", "c"}, "excludes"},
        {{"convert", "a.fnt", "-o", "x.psf", "--to", "pdf"}, "'pdf' is no format"},
        {{"convert", "a.fnt", "-o", "x.psf", "--range", "3-256"}, "'3-256' is not a code or a range"},
        {{"convert", "a.fnt", "-o", "x.psf", "--at", "256"}, "--at"},
        {{"convert", "a.fnt", "-o", "x.png", "--ink", "red"}, "'red' is not a colour"},
        {{"convert", "a.fnt", "-o", "x.png", "--scale", "0"}, "--scale"},
        {{"convert", "a.fnt", "-o", "x.prg", "--load-address", "$10000"}, "is not a load address"},
        {{"convert", "a.fnt", "-o", "x.docx"}, "x.docx: its name tells no format"},
        {{"convert", "a.fnt", "-o", "x.pcf", "--to", "pcf"}, "x.pcf: pcf is read, not written"},
        {{"convert", "a.fnt", "--out-dir", ".", "--to", "cpi"}, "cpi is read, not written"},
        {{"convert", "a.fnt", "a.fnt", "--out-dir", ".", "--to", "c"}, "a.fnt: would be written over"},
        {{"convert", "-", "--out-dir", ".", "--to", "c"}, "standard input: cannot go into --out-dir"},
        {{"frobnicate", "a.fnt"}, "'frobnicate' is no command"},
        {{}, "A subcommand is required"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(folder, c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        // Only a part is looked for, so the wording around it may change.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Just a.fnt remains. The cases share the folder, so one count at the end covers whatever any
    // of them might have written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Convert, OutputsThatCannotBeWrittenAreExitStatusFour) {
    TempFolder folder;
    folder.write("a.fnt", countingBytes(8));
    // The first output treats a plain file as a folder; the second names folders that do not
    // exist, which the save does not create. The system's own reason ends each message.
    const std::pair<std::string, std::string> refusals[] = {
        {"a.fnt/x.psf", "tessery-cli: a.fnt/x.psf: cannot be created or replaced: Not a directory\n"},
        {"no/such/folder/x.psf",
         "tessery-cli: no/such/folder/x.psf: cannot be created or replaced: No such file or directory\n"}};
    for (const auto& [output, message] : refusals) {
        const CliRun run = runCli(folder, {"convert", "a.fnt", "-o", output});
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, message);
    }
    const CliRun run = runCli(folder, {"convert", "a.fnt", "--out-dir", "a.fnt", "--to", "c"});
    EXPECT_EQ(run.status, 4);
    // The folder itself is named here, not an output in it.
    EXPECT_EQ(run.err, "tessery-cli: a.fnt: is not a folder\n");
    // Standard output closed: the write fails and says so.
    const CliRun closed = runShell(folder, "\"$CLI\" convert a.fnt -o - >&-");
    EXPECT_EQ(closed.status, 4);
    EXPECT_NE(closed.err.find("tessery-cli: standard output: cannot be written"), std::string::npos) << closed.err;
}

TEST(Convert, APipelineRunsThroughStandardInputAndOutput) {
    TempFolder folder;
    // Four processes are joined: the built-in font goes through invert, then BDF, then PSF2. The
    // glyphs must come through each format unchanged, and the range limits the invert to codes 0
    // to 127.
    const CliRun run = runShell(folder,
                                "\"$CLI\" builtin c64 -o - | \"$CLI\" apply invert - -o - --range 0-127 |"
                                " \"$CLI\" convert - --to bdf -o - | \"$CLI\" convert - --to psf2 -o - > out.psf");
    EXPECT_EQ(run.status, 0) << run.err;
    Bytes c64 = readBytes(std::string(TESSERY_CHARSET_DATA_DIR) + "/c64.bin");
    // 128 glyphs of 8 bytes are the first 1024 bytes, so codes from 128 on stay as they are. The
    // complement is computed as an int, hence the cast back to a byte.
    for (std::size_t i = 0; i < 1024; ++i) c64[i] = static_cast<std::uint8_t>(~c64[i]);
    EXPECT_EQ(readBytes(folder.file("out.psf")), psf2Of(c64));
    // A raw font read from standard input with no format named stays raw.
    folder.write("font.fnt", countingBytes(16));
    const CliRun raw = runCli(folder, {"convert", "-", "-o", "-"}, folder.file("font.fnt"));
    EXPECT_EQ(raw.status, 0);
    // Neither end has a name or a format given, and the bytes must come out just as they went in.
    EXPECT_EQ(raw.out, textOfFile(folder.file("font.fnt")));
}

}  // namespace
