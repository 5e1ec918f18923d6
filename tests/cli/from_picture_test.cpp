// from-picture on pictures drawn by ImageMagick: each comes back pixel for
// pixel through render and the colours the report names; the loss of merged
// glyphs and clashes is counted as ImageMagick counts it; bad pictures are
// refused with exit status 3 and nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "interchange/bad_inputs.h"

namespace {

// The pixels two pictures differ in, as ImageMagick counts them.
int pixelsApart(const TempFolder& folder, const std::string& a, const std::string& b) {
    // compare writes its metric to the error stream, and null: discards the difference picture, so
    // the count is read from err. The exit status is not checked, since compare exits with 1 when
    // the pictures merely differ. std::stoi throws where err does not begin with a number, so a
    // compare that could not run fails the test rather than passing as 0.
    const CliRun run = runShell(folder, "compare -metric AE " + a + " " + b + " null:");
    return std::stoi(run.err);
}

// from-picture, then render of its outputs with the colours its report
// names; the report.
nlohmann::json convertAndRender(const TempFolder& folder, const std::string& picture,
                                std::vector<std::string> options = {}) {
    // The names are fixed, so a second call in the same folder overwrites set.fnt, s.map, s.col
    // and back.png. A test that converts two pictures has to compare back.png before the second
    // call.
    std::vector<std::string> arguments{"from-picture", picture,        "-o",    "set.fnt", "--map",
                                       "s.map",        "--colour-map", "s.col", "--json"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliRun converted = runCli(folder, arguments);
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
    // After a failed conversion the parse below throws unless out still holds JSON.
    EXPECT_EQ(converted.status, 0) << converted.err;
    const nlohmann::json report = nlohmann::json::parse(converted.out);
    // Size and mode are taken from the report, not from the caller, so a wrong value in the report
    // shows as a failed render or as differing pixels. A 320x200 picture in cells of 8 by 8 gives
    // a map size of 40x25.
    std::vector<std::string> render{
        "render",       "set.fnt",
        "--map",        "s.map",
        "--map-size",   std::to_string(report["columns"].get<int>()) + "x" + std::to_string(report["rows"].get<int>()),
        "--colour-map", "s.col",
        "--mode",       report["mode"].get<std::string>(),
        "-o",           "back.png"};
    // The keys under colours double as the names of render's options, so a key has to match an
    // option exactly. String values go in without their JSON quotes, numbers as decimal digits.
    for (const auto& [name, value] : report["colours"].items()) {
        render.push_back("--" + name);
        render.push_back(value.is_string() ? value.get<std::string>() : std::to_string(value.get<int>()));
    }
    const CliRun drawn = runCli(folder, render);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    return report;
}

// The inks and papers of each mode, drawn without antialiasing.
constexpr const char* hiresDrawing =
    "convert -size 320x200 xc:'#352879' +antialias -fill '#FFFFFF' -font DejaVu-Sans -pointsize 40 "
    "-draw \"text 16,64 'TESSERY'\" -fill '#B8C76F' -draw 'rectangle 200,120 263,183' hires.png";

struct Drawing {
    const char* name;
    std::string commands;  // leave picture.png, and expected.png where the result differs from it
    // What the report has to name. It is not passed to the tool, which must find the mode from the
    // picture alone.
    const char* mode;
};

std::vector<Drawing> drawings() {
    const std::string hires = hiresDrawing;
    // The shapes follow the cell grid where a mode limits the colours of a cell: the hires
    // rectangle from 200,120 to 263,183 fills columns 25-32 and rows 15-22 exactly. The extended
    // background drawing gives each of its four rows of 8 pixels a paper of its own. The bordered
    // screenshot is 64 pixels wider and 72 higher than hires.png, and only the inner 320x200 must
    // come back. With the other palette, the two replaced colours must come back as those of
    // hires.png.
    return {
        {"plain",
         "convert -size 256x64 xc:black +antialias -fill white -font DejaVu-Sans -pointsize 30 "
         "-draw \"text 8,40 'Plain'\" picture.png",
         "plain"},
        {"hires", hires + " && cp hires.png picture.png", "c64-hires"},
        {"multicolour, drawn at half width and doubled",
         "convert -size 160x96 xc:black +antialias -fill '#68372B' -draw 'circle 40,48 40,10' -fill '#70A4B2' "
         "-draw 'circle 100,48 100,20' -fill '#B8C76F' -draw 'rectangle 120,8 150,40' -sample 200%x100% picture.png",
         "c64-multicolour"},
        {"extended background",
         "convert -size 320x32 xc:black -fill '#68372B' -draw 'rectangle 0,8 319,15' -fill '#588D43' "
         "-draw 'rectangle 0,16 319,23' -fill '#352879' -draw 'rectangle 0,24 319,31' +antialias "
         "-font DejaVu-Sans-Mono -pointsize 8 -fill white -draw \"text 0,7 'ABAB'\" -draw \"text 0,15 'CD'\" "
         "-fill black -draw \"text 0,23 'AB'\" -fill '#B8C76F' -draw \"text 0,31 'EF'\" picture.png",
         "c64-ecm"},
        {"zx",
         "convert -size 256x192 xc:black +antialias -fill '#FF0000' -font DejaVu-Sans -pointsize 30 "
         "-draw \"text 8,40 'ZX'\" -fill '#0000D7' -draw 'rectangle 128,96 191,159' -fill '#FFFF00' "
         "-draw 'rectangle 200,96 231,127' picture.png",
         "zx"},
        {"16-bit and interlaced", hires + " && convert hires.png -depth 16 -interlace PNG picture.png", "c64-hires"},
        {"indexed", hires + " && convert hires.png PNG8:picture.png", "c64-hires"},
        {"one colour", "convert -size 64x64 xc:'#6C5EB5' picture.png", "plain"},
        {"screenshot with its border",
         hires + " && convert -size 384x272 xc:'#6C5EB5' hires.png -geometry +32+35 -composite picture.png && "
                 "cp hires.png expected.png",
         "c64-hires"},
        {"another emulator's palette",
         hires + " && convert hires.png -fill '#2E2C9B' -opaque '#352879' -fill '#EDF171' -opaque '#B8C76F' "
                 "picture.png && cp hires.png expected.png",
         "c64-hires"},
    };
}

TEST(FromPicture, EveryDrawingComesBackPixelForPixelInItsMode) {
    for (const Drawing& drawing : drawings()) {
        SCOPED_TRACE(drawing.name);
        // A new folder for each drawing: an expected.png left by an earlier one would otherwise be
        // picked up below.
        const TempFolder folder;
        ASSERT_EQ(runShell(folder, drawing.commands).status, 0);
        const nlohmann::json report = convertAndRender(folder, "picture.png");
        EXPECT_EQ(report["mode"], drawing.mode);
        EXPECT_EQ(report["lossless"], true);
        EXPECT_EQ(report["cellsChanged"], 0);
        EXPECT_EQ(report["clashCount"], 0);
        const std::string expected = exists(folder.file("expected.png")) ? "expected.png" : "picture.png";
        EXPECT_EQ(pixelsApart(folder, expected, "back.png"), 0);
    }
}

// Here render gets the project file alone, with no set, map, mode or colours, so the project must
// carry them all. Two of the modes are forced on a picture that was not drawn for them, so the
// check is that the loss equals pixelsChanged, not that it is 0.
TEST(FromPicture, TheProjectHoldsTheWholeResult) {
    const TempFolder folder;
    ASSERT_EQ(runShell(folder, hiresDrawing).status, 0);
    for (const char* mode : {"c64-hires", "c64-multicolour", "plain"}) {
        SCOPED_TRACE(mode);
        const CliRun run = runCli(folder, {"from-picture", "hires.png", "--mode", mode, "-o", "set.fnt", "--project",
                                           "out.tessery", "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(runCli(folder, {"render", "out.tessery", "-o", "project.png"}).status, 0);
        const nlohmann::json report = nlohmann::json::parse(run.out);
        EXPECT_EQ(pixelsApart(folder, "hires.png", "project.png"), report["pixelsChanged"].get<int>());
    }
}

TEST(FromPicture, MergedGlyphsAndClashesAreCountedAsTheyDraw) {
    const TempFolder folder;
    ASSERT_EQ(runShell(folder, hiresDrawing).status, 0);
    // At most 8 glyphs, placed from code 64 on, so codes 64-71.
    const nlohmann::json merged =
        convertAndRender(folder, "hires.png", {"--mode", "c64-hires", "--max", "8", "--at", "64"});
    EXPECT_EQ(merged["glyphs"], 8);
    EXPECT_EQ(merged["firstCode"], 64);
    // Shows that the limit really cost something; without it the next check could pass by
    // comparing 0 with 0.
    EXPECT_GT(merged["cellsChanged"].get<int>(), 0);
    EXPECT_EQ(pixelsApart(folder, "hires.png", "back.png"), merged["pixelsChanged"].get<int>());
    // 25 cells of three colours each: blue, red and white.
    ASSERT_EQ(runShell(folder,
                       "convert hires.png -fill '#68372B' -draw 'rectangle 4,180 199,181' -fill white -draw 'rectangle "
                       "4,178 199,178' clash.png")
                  .status,
              0);
    // The lines run from x 4 to 199, that is columns 0 (4 / 8) to 24 (199 / 8), and y 178 to 181
    // lies within row 22 (176-183), hence 25 cells. In column 0 the lines start at the fifth
    // pixel, leaving 52 blue pixels beside 8 red and 4 white.
    const nlohmann::json clashing = convertAndRender(folder, "clash.png", {"--mode", "c64-hires"});
    EXPECT_EQ(clashing["clashCount"], 25);
    // clashCount gives the full number while the list stops at 20. Fatal, because the next line
    // reads an element that must exist.
    ASSERT_EQ(clashing["clashes"].size(), 20u);
    EXPECT_EQ(clashing["clashes"][0], nlohmann::json::parse(R"({"column":0,"row":22,"colours":[6,2,1]})"));
    EXPECT_EQ(pixelsApart(folder, "clash.png", "back.png"), clashing["pixelsChanged"].get<int>());
    // The same conversion without --json: the text report also lists 20 clashes and sums up the
    // other 25 - 20 = 5.
    const CliRun text = runCli(folder, {"from-picture", "clash.png", "--mode", "c64-hires", "-o", "set.fnt"});
    EXPECT_NE(text.out.find("clash at column 0, row 22: 6 2 1\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("and 5 more clashes\n"), std::string::npos) << text.out;
}

TEST(FromPicture, AKeptSetIsLeftAsItIs) {
    const TempFolder folder;
    ASSERT_EQ(runCli(folder, {"builtin", "c64", "-o", "c64.fnt"}).status, 0);
    // The text ends in bytes outside printable ASCII, so codes beyond letters are matched too.
    // White on black keeps the picture to the two colours of plain mode.
    ASSERT_EQ(runCli(folder, {"render", "c64.fnt", "--text", "PETSCII \xA0\xC1\x01", "--ink", "FFFFFF", "--paper",
                              "000000", "-o", "text.png"})
                  .status,
              0);
    const nlohmann::json report =
        convertAndRender(folder, "text.png", {"--mode", "plain", "--keep-set", "--set", "c64.fnt"});
    EXPECT_EQ(report["pixelsChanged"], 0);
    // Compared as whole files, so glyphs that the text does not use must be unchanged as well.
    EXPECT_EQ(readBytes(folder.file("set.fnt")), readBytes(folder.file("c64.fnt")));
    EXPECT_EQ(pixelsApart(folder, "text.png", "back.png"), 0);
}

TEST(FromPicture, OptionsTheModeCannotTakeAreUsageErrors) {
    const TempFolder folder;
    ASSERT_EQ(runShell(folder, hiresDrawing).status, 0);
    // 64 is the first value out of range, so this pins the limit itself.
    const CliRun at = runCli(folder, {"from-picture", "hires.png", "--mode", "c64-ecm", "--at", "64", "-o", "s.fnt"});
    EXPECT_EQ(at.status, 2);
    EXPECT_EQ(at.err, "tessery-cli: hires.png: In c64-ecm the glyphs are codes 0-63, so --at must be below 64.\n");
    EXPECT_EQ(runCli(folder, {"from-picture", "hires.png", "--mode", "c128", "-o", "s.fnt"}).status, 2);
    // The kept-set test passes --set along with --keep-set; here it is left out.
    EXPECT_EQ(runCli(folder, {"from-picture", "hires.png", "--keep-set", "-o", "s.fnt"}).status, 2);
    // The three runs share the output name, so one check covers them all.
    EXPECT_FALSE(exists(folder.file("s.fnt")));
}

// An empty fixture that only carries the parameter: a name for the test, the bytes of the picture
// and the message expected.
class BadPicture : public testing::TestWithParam<bad_inputs::PictureCase> {};

TEST_P(BadPicture, IsExitStatusThreeWithAMessageAndNothingWritten) {
    const TempFolder folder;
    folder.write("bad.png", GetParam().content);
    // Three kinds of output are asked for, so that a picture refused late, after one of them was
    // written, would be noticed.
    const CliRun run =
        runCli(folder, {"from-picture", "bad.png", "-o", "out.fnt", "--map", "out.map", "--project", "out.tessery"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tessery-cli: bad.png: " + GetParam().error + "\n");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
    EXPECT_FALSE(exists(folder.file("out.map")));
    EXPECT_FALSE(exists(folder.file("out.tessery")));
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, BadPicture, testing::ValuesIn(bad_inputs::badPictureInputs()),
                         [](const testing::TestParamInfo<bad_inputs::PictureCase>& info) { return info.param.name; });

}  // namespace
