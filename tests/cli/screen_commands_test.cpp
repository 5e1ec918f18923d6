// render, export-screen, info and convert on colour screens and projects.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 3 x 2 screen of a project in c64-hires, its glyphs and its colour bytes.
const std::string project = R"({"format": "tessery project", "version": 1,
  "glyphs": ["F0 F0 F0 F0 0F 0F 0F 0F", "AA 55 AA 55 AA 55 AA 55"],
  "glyphColours": [null, 7],
  "screen": {"mode": "c64-hires", "columns": 3, "rows": 2, "background": 6, "border": 14,
             "codes": [[0, 1, 0], [1, 0, 1]], "colours": [[1, 2, 3], [4, 5, 13]]}})";

// Writes the project and, beside it, its glyphs, codes and colours as separate raw files, row by
// row. The copies are typed by hand, so a change to the project's data must be made here too.
// Mode, background and border have no file and are given as options.
void writeScreenFiles(const TempFolder& folder) {
    folder.write("screen.tessery", Bytes(project.begin(), project.end()));
    Bytes glyphs{0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    folder.write("set.fnt", glyphs);
    folder.write("codes.map", {0, 1, 0, 1, 0, 1});
    folder.write("colours.bin", {1, 2, 3, 4, 5, 13});
}

// Renders each case once from the project and once from the separate files, and asks for identical
// pictures. The glyph colour 7 exists only in the project, so in these cases it must not alter the
// picture.
TEST(ScreenRender, AProjectDrawsAsItsSetMapAndColoursGivenApart) {
    TempFolder folder;
    writeScreenFiles(folder);
    struct Case {
        std::vector<std::string> fromProject;
        std::vector<std::string> fromFiles;
    };
    // Shared by all runs from files. The background is repeated from the project, where it is 6;
    // the mode is left to each case.
    const std::vector<std::string> files = {"set.fnt",      "--map",       "codes.map",    "--map-size", "3x2",
                                            "--colour-map", "colours.bin", "--background", "6"};
    // The last two cases name a mode other than the project's c64-hires, which shows that an
    // option overrides what the project stores while its map and colours stay in use.
    const Case cases[] = {
        {{"screen.tessery"}, {"--mode", "c64-hires"}},
        {{"screen.tessery", "--border", "14", "--scale", "2"},
         {"--mode", "c64-hires", "--border", "14", "--scale", "2"}},
        {{"screen.tessery", "--mode", "c64-multicolour", "--multicolour1", "3"},
         {"--mode", "c64-multicolour", "--multicolour1", "3"}},
        {{"screen.tessery", "--mode", "zx"}, {"--mode", "zx"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> first = {"render"};
        first.insert(first.end(), c.fromProject.begin(), c.fromProject.end());
        first.insert(first.end(), {"-o", "project.png"});
        std::vector<std::string> second = {"render"};
        second.insert(second.end(), files.begin(), files.end());
        second.insert(second.end(), c.fromFiles.begin(), c.fromFiles.end());
        second.insert(second.end(), {"-o", "files.png"});
        const CliRun a = runCli(folder, first);
        const CliRun b = runCli(folder, second);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        // Element 1 is the mode's name, so each fromFiles has to begin with --mode and its value.
        EXPECT_EQ(readBytes(folder.file("project.png")), readBytes(folder.file("files.png"))) << c.fromFiles[1];
    }
    // Without --border no frame: 3 x 2 cells are 24 x 16 pixels, with it 88 x 80.
    const Bytes png = readBytes(folder.file("project.png"));
    // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte first,
    // so 24 bytes must be there and the low bytes are 19 and 23. The picture is the one left by
    // the last case, which has neither border nor scale.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png[19], 24);
    EXPECT_EQ(png[23], 16);
}

TEST(ScreenRender, RefusesColoursOutOfRangeNamingTheFieldAndValue) {
    TempFolder folder;
    writeScreenFiles(folder);
    const std::string noScreen =
        R"({"format": "tessery project", "version": 1, "glyphs": ["00 00 00 00 00 00 00 00"]})";
    folder.write("glyphs.tessery", Bytes(noScreen.begin(), noScreen.end()));
    std::string bad = project;
    // The text replaced is 12 characters long and must be spelt as in the project; if it were not
    // found, replace would throw.
    bad.replace(bad.find("\"border\": 14"), 12, "\"border\": 16");
    folder.write("bad.tessery", Bytes(bad.begin(), bad.end()));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Exit status 2 marks a wrong or lacking option, 3 a file that cannot be used: the same value
    // 16 gives 2 as --border and 3 when it stands in bad.tessery. The last case names none.bin,
    // which is never written.
    const Case cases[] = {
        {{"screen.tessery", "--border", "16"}, 2, "--border: '16' is not a colour number from 0 to 15"},
        {{"screen.tessery", "--multicolour2", "-1"}, 2, "'-1' is not a colour number from 0 to 15"},
        {{"screen.tessery", "--background3", "x"}, 2, "--background3: 'x' is not a colour number from 0 to 15"},
        {{"screen.tessery", "--mode", "c128"}, 2, "--mode: 'c128' is not a mode: plain, c64-hires"},
        {{"bad.tessery"}, 3, "tessery-cli: bad.tessery: screen.border is 16, not a colour from 0 to 15.\n"},
        {{"glyphs.tessery"}, 2, "tessery-cli: glyphs.tessery: render draws either --text or --map\n"},
        {{"set.fnt", "--mode", "zx"}, 2, "tessery-cli: set.fnt: render draws either --text or --map\n"},
        {{"set.fnt", "--map", "codes.map", "--map-size", "3x2", "--colour-map", "none.bin"}, 3, "none.bin"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"-o", "out.png"});
        const CliRun run = runCli(folder, arguments);
        EXPECT_EQ(run.status, c.status) << c.message;
        // Looks for a part of the message only, so a case can leave out the wording around it,
        // such as the rest of the list of modes.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(exists(folder.file("out.png"))) << c.message;
    }
}

TEST(ExportScreen, TheOutputsNameChoosesWhatIsWritten) {
    TempFolder folder;
    writeScreenFiles(folder);
    struct Case {
        std::string output;
        std::vector<std::string> options;
        std::string start;  // what the file begins with
    };
    // Strings with zero bytes are built with an explicit length, since a plain literal would end
    // at the first one. A .prg opens with its load address, low byte first: 00 04 is $0400, then
    // come the codes. With the charset at $2000 and the screen at $C000 the lower one leads, so 00
    // 20 is followed by glyph bytes F0 F0. For charcolours, glyph 0 has null and is written as 0,
    // glyph 1 as 7.
    const Case cases[] = {
        {"title.s", {}, "; screen codes, 3 x 2 cells, row by row\ntitle_screen:\n\t.byte $00,$01,$00\n"},
        {"title.a", {}, "; screen codes, 3 x 2 cells, row by row\ntitle_screen:\n\t!byte $00,$01,$00\n"},
        {"title.h", {}, "/* screen codes, 3 x 2 cells, row by row */\nconst unsigned char title_screen[6] = {\n"},
        {"title.prg", {}, std::string("\x00\x04\x00\x01\x00\x01\x00\x01", 8)},
        {"title.prg", {"--screen-address", "$C000", "--charset-address", "$2000"}, std::string("\x00\x20\xF0\xF0", 4)},
        {"title.png", {}, "\x89PNG"},
        {"colours.out", {"--to", "colours"}, std::string("\x01\x02\x03\x04\x05\x0D", 6)},
        {"glyphs.out", {"--to", "charcolours"}, std::string("\x00\x07\x00", 3)},
        {"codes.out", {"--to", "screen"}, std::string("\x00\x01\x00\x01\x00\x01", 6)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"export-screen", "screen.tessery", "-o", c.output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(folder, arguments);
        ASSERT_EQ(run.status, 0) << c.output << run.err;
        const std::string written = textOfFile(folder.file(c.output));
        // If the file is shorter than the expected start, substr returns what there is and the
        // comparison fails.
        EXPECT_EQ(written.substr(0, c.start.size()), c.start) << c.output;
    }
    // One byte for each of 256 codes, though the project has only two glyphs.
    EXPECT_EQ(textOfFile(folder.file("glyphs.out")).size(), 256u);
}

TEST(ExportScreen, RefusesWhatItCannotWrite) {
    TempFolder folder;
    writeScreenFiles(folder);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Only the charset is moved in the second case, so the overlap also shows that the screen lies
    // at $0400 by default. $10000 is one past $FFFF, the highest 16-bit address. z80 is a format
    // that convert writes but export-screen does not take.
    const Case cases[] = {
        {{"screen.tessery", "-o", "screen.bin"}, 2, "screen.bin: its name tells nothing to write; name it with --to"},
        {{"screen.tessery", "-o", "a.prg", "--charset-address", "$0400"},
         4,
         "a.prg: The charset at $0400 and the screen at $0400 overlap."},
        {{"screen.tessery", "-o", "a.prg", "--colour-address", "$10000"}, 2, "--colour-address: '$10000' is not"},
        {{"set.fnt", "-o", "a.s"}, 2, "set.fnt: export-screen needs --map, or a project with a screen"},
        {{"screen.tessery", "-o", "a.s", "--to", "z80"}, 2, "--to"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"export-screen"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = runCli(folder, arguments);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Two cases name a.prg, one failing on its options and one on the layout; neither may leave a
    // file behind.
    EXPECT_FALSE(exists(folder.file("a.prg")));
}

TEST(ScreenProject, InfoDescribesItAndConvertKeepsItWhole) {
    TempFolder folder;
    writeScreenFiles(folder);
    const CliRun info = runCli(folder, {"info", "screen.tessery"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("format: tessery\n"), std::string::npos) << info.out;
    // In "1 (1)" the first number counts the glyphs with a colour of their own and the second is
    // the index of that glyph, whose colour is 7; the null of glyph 0 is not counted. Colours the
    // project does not give are shown as 0.
    EXPECT_NE(info.out.find("glyph colours: 1 (1)\nscreen: c64-hires, 3x2\n"
                            "screen colours: background 6, background1 0, background2 0, background3 0, "
                            "multicolour1 0, multicolour2 0, border 14\nmap: 3x2\n"),
              std::string::npos)
        << info.out;
    const CliRun json = runCli(folder, {"info", "--json", "screen.tessery"});
    EXPECT_NE(json.out.find(R"("glyphColours":[1],"screen":{"mode":"c64-hires","columns":3,"rows":2,"background":6,)"),
              std::string::npos)
        << json.out;
    // The copy is judged by the picture it renders, not by its text, so its layout may differ from
    // the original's.
    ASSERT_EQ(runCli(folder, {"convert", "screen.tessery", "-o", "copy.tessery"}).status, 0);
    ASSERT_EQ(runCli(folder, {"render", "screen.tessery", "-o", "a.png"}).status, 0);
    ASSERT_EQ(runCli(folder, {"render", "copy.tessery", "-o", "b.png"}).status, 0);
    EXPECT_EQ(readBytes(folder.file("a.png")), readBytes(folder.file("b.png")));
    // As glyphs, a project is its glyphs, and glyphs make a project of glyphs alone.
    ASSERT_EQ(runCli(folder, {"convert", "screen.tessery", "-o", "glyphs.fnt"}).status, 0);
    // Both files hold 16 bytes: the two glyphs come out without being filled up to 256.
    EXPECT_EQ(readBytes(folder.file("glyphs.fnt")), readBytes(folder.file("set.fnt")));
    ASSERT_EQ(runCli(folder, {"convert", "set.fnt", "-o", "glyphs.tessery"}).status, 0);
    const CliRun glyphsInfo = runCli(folder, {"info", "glyphs.tessery"});
    // With no screen in the project the line must be absent, whereas glyph colours are still
    // listed, as none.
    EXPECT_EQ(glyphsInfo.out.find("screen:"), std::string::npos) << glyphsInfo.out;
    EXPECT_NE(glyphsInfo.out.find("glyph colours: none\n"), std::string::npos) << glyphsInfo.out;
}

}  // namespace
