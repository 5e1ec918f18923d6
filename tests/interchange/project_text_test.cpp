// The project file's text: what is written reads back the same, and every
// refusal names its place.
#include <gtest/gtest.h>

#include <string>

#include "formats/project_text.h"
#include "interchange_fixtures.h"

namespace {

// Every field away from its default, so that one left out of the text or
// of the read shows.
Project fullProject() {
    Project project;
    // The bytes wrap at 256 and begin 03 0A 11 18 1F 26 2D 34, the very glyph line a later test
    // looks for. 256 glyphs is the most the reader takes.
    for (std::size_t i = 0; i < 256 * 8; ++i) project.glyphs.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    project.ink = 0x12AB34;
    project.paper = 0xFE0001;
    // Colour 0 is set on purpose: it has to stay apart from a glyph without a colour, which the
    // text writes as null.
    project.glyphColours[0] = 0;
    project.glyphColours[65] = 14;
    project.glyphColours[255] = 0xC7;
    ProjectScreen screen;
    screen.columns = 81;
    screen.rows = 51;
    screen.mode = 4;
    // The colours run upward from 9, so no two are alike and a swapped pair shows. The border
    // comes out as 15, the highest colour the reader takes.
    for (std::size_t c = 0; c < screen.colours.size(); ++c) screen.colours[c] = static_cast<std::uint8_t>(9 + c);
    for (std::size_t i = 0; i < projectCells; ++i) {
        screen.codes[i] = static_cast<std::uint8_t>(i * 13);
        // Colour bytes repeat after 251 cells and codes after 256, neither a multiple of a row's
        // 81 cells, so a row read into the wrong place shows.
        screen.colourBytes[i] = static_cast<std::uint8_t>(255 - i % 251);
    }
    project.screen = screen;
    return project;
}

// Whether a screen exists has to agree before either optional is opened; two projects without one
// are equal on the other fields alone. The code and colour arrays are compared whole, so cells
// outside columns x rows count too.
bool sameProject(const Project& a, const Project& b) {
    if (a.glyphs != b.glyphs || a.ink != b.ink || a.paper != b.paper || a.glyphColours != b.glyphColours) return false;
    if (a.screen.has_value() != b.screen.has_value()) return false;
    if (!a.screen) return true;
    const ProjectScreen& s = *a.screen;
    const ProjectScreen& t = *b.screen;
    return s.columns == t.columns && s.rows == t.rows && s.mode == t.mode && s.colours == t.colours &&
           s.codes == t.codes && s.colourBytes == t.colourBytes;
}

// "{", four members, the glyphs in brackets, the glyph colours in 16 lines
// in brackets, the screen's opening and ten members, the codes' 51 rows and
// the colours' in brackets, the screen's close and the last brace.
constexpr std::size_t projectLines = 1 + 4 + (256 + 2) + (16 + 2) + 1 + 10 + 2 * (51 + 2) + 1 + 1;

formats::Outcome<Project> parsed(const std::string& text) { return parseProject(fixtures::bytesOf(text)); }

// The full project goes through writer and reader once per mode, because the text holds the mode's
// name and not its number: a name that one side does not know fails here.
TEST(ProjectText, ReadsBackWhatItWrites) {
    for (std::size_t mode = 0; mode < projectModeNames.size(); ++mode) {
        Project project = fullProject();
        project.screen->mode = static_cast<std::uint8_t>(mode);
        const std::string text = projectText(project);
        const formats::Outcome<Project> read = parsed(text);
        ASSERT_TRUE(read.ok()) << read.problem().text;
        EXPECT_TRUE(sameProject(read.value(), project)) << projectModeNames[mode];
        EXPECT_TRUE(looksLikeProject(fixtures::bytesOf(text)));
    }
    // One glyph, no screen and the other fields at their defaults. The screen must come back
    // absent, not as a default one, and sameProject tells the two apart.
    Project glyphsAlone;
    glyphsAlone.glyphs.assign(8, 0x81);
    const formats::Outcome<Project> read = parsed(projectText(glyphsAlone));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(sameProject(read.value(), glyphsAlone));
}

TEST(ProjectText, IsOneGlyphAndOneRowOfCellsALine) {
    const std::string text = projectText(fullProject());
    EXPECT_NE(text.find("\n    \"03 0A 11 18 1F 26 2D 34\",\n"), std::string::npos);
    EXPECT_NE(text.find("\n    \"mode\": \"zx\",\n"), std::string::npos);
    EXPECT_NE(text.find("\n    \"border\": 15,\n"), std::string::npos);
    // 256 glyph colours on 16 lines make 16 a line. The first line starts with the 0 of glyph 0,
    // then null for glyphs 1 and 2, which have no colour.
    EXPECT_NE(text.find("\n    0, null, null,"), std::string::npos);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    // 1 + 4 + 258 + 18 + 1 + 10 + 106 + 1 + 1 makes 400 newlines, the last one behind the closing
    // brace.
    EXPECT_EQ(lines, projectLines);
}

// Hex bytes may stand without spaces, and rows of cells may be short or missing; what the text
// does not give stays at its default.
TEST(ProjectText, AHandWrittenProjectTakesTheDefaults) {
    const formats::Outcome<Project> read = parsed(
        R"({"format": "tessery project", "version": 1, "glyphs": ["FF00FF00FF00FF00"],
            "screen": {"codes": [[1, 2]], "colours": [[], [7]]}})");
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, (std::vector<std::uint8_t>{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}));
    EXPECT_EQ(read.value().ink, 0xFFFFFFu);
    const ProjectScreen& screen = *read.value().screen;
    EXPECT_EQ(screen.columns, 40);
    EXPECT_EQ(screen.rows, 24);
    EXPECT_EQ(screen.mode, 0);
    EXPECT_EQ(screen.codes[1], 2);
    EXPECT_EQ(screen.codes[2], 0);
    // Rows of cells lie projectColumns apart, whatever the screen's own width: the 7 is the first
    // cell of row 1, so it is not at index 40. The empty list before it still counts as row 0.
    EXPECT_EQ(screen.colourBytes[projectColumns], 7);
}

struct Refusal {
    const char* name;
    std::string text;
    std::string expected;
};

// "0, 0, ..." of count cells.
std::string rowOf(int count) {
    // The first cell is written before the loop, so commas fall only between cells. The count has
    // to be 1 or more, as 0 would give one cell too; rowsOf works the same way.
    std::string text = "0";
    for (int i = 1; i < count; ++i) text += ", 0";
    return text;
}

std::string rowsOf(int count) {
    std::string text = "[]";
    for (int i = 1; i < count; ++i) text += ", []";
    return text;
}

// Takes the members of a screen without their braces and puts them into a project that is valid
// otherwise, so a refusal can only come from the screen. Of the two closing braces the first ends
// the screen, the second the project.
std::string withScreen(const std::string& screen) {
    return R"({"format": "tessery project", "version": 1, "glyphs": ["00 00 00 00 00 00 00 00"], "screen": {)" +
           screen + "}}";
}

TEST(ProjectText, RefusesNamingThePlace) {
    const std::string whole = projectText(fullProject());
    // Many limits are tried one step outside: 82 columns, 0 rows, colours 16 and -1, 82 cells in a
    // row, 52 rows. The order of checks shows as well: the newer project also has an empty glyph
    // list, yet its version is what gets named. Messages count lines and columns of the text from
    // 1, but entries, rows and columns of cells from 0.
    const Refusal refusals[] = {
        {"empty", "", "The project file is cut short: it ends at line 1, column 1 before its JSON does."},
        {"cut in the glyphs", whole.substr(0, whole.find("\"glyphs\"") + 40),
         "The project file is cut short: it ends at line 7, column 29 before its JSON does."},
        {"cut before the last brace", whole.substr(0, whole.size() - 2),
         "The project file is cut short: it ends at line " + std::to_string(projectLines) +
             ", column 1 before its JSON does."},
        {"broken", "{\n  \"format\": \"tessery project\",\n  \"version\" 1}",
         "The project file is no valid JSON at line 3, column 13."},
        {"text after the object", whole + "x",
         "The project file is no valid JSON at line " + std::to_string(projectLines + 1) + ", column 1."},
        {"not an object", "[1]", "The file is no tessery project: it is no JSON object."},
        {"another format", R"({"format": "other", "version": 1})",
         "The file is no tessery project: its format is not \"tessery project\"."},
        {"no version", R"({"format": "tessery project"})", "version is missing or not a whole number from 1."},
        {"newer", R"({"format": "tessery project", "version": 2, "glyphs": []})",
         "The project is of version 2, newer than this tessery reads (1)."},
        {"no glyphs", R"({"format": "tessery project", "version": 1})",
         "glyphs is missing or not a list of 1 to 256 glyphs."},
        {"a glyph of seven bytes", R"({"format": "tessery project", "version": 1, "glyphs": ["00 00 00 00 00 00 00"]})",
         "glyphs entry 0 is \"00 00 00 00 00 00 00\", not eight hex bytes."},
        {"ink not hex", R"({"format": "tessery project", "version": 1, "glyphs": ["0000000000000000"], "ink": "red"})",
         "ink is \"red\", not a colour RRGGBB in hex."},
        {"glyph colour", R"({"format": "tessery project", "version": 1, "glyphs": ["0000000000000000"],
            "glyphColours": [null, 256]})",
         "glyphColours entry 1 is 256, not a colour byte from 0 to 255."},
        {"mode", withScreen(R"("mode": "c128")"),
         "screen.mode is \"c128\", not one of \"plain\", \"c64-hires\", \"c64-multicolour\", \"c64-ecm\", \"zx\"."},
        {"columns", withScreen(R"("columns": 82)"), "screen.columns is 82, not a width from 1 to 81."},
        {"rows", withScreen(R"("rows": 0)"), "screen.rows is 0, not a height from 1 to 51."},
        {"border", withScreen(R"("border": 16)"), "screen.border is 16, not a colour from 0 to 15."},
        {"background", withScreen(R"("background2": -1)"), "screen.background2 is -1, not a colour from 0 to 15."},
        {"multicolour as text", withScreen(R"("multicolour1": "1")"),
         "screen.multicolour1 is \"1\", not a colour from 0 to 15."},
        {"a colour byte", withScreen(R"("colours": [[0], [0, 1, 2, 3, 4, 300]])"),
         "screen.colours row 1, column 5 is 300, not a colour byte from 0 to 255."},
        {"a code", withScreen(R"("codes": [[1.5]])"), "screen.codes row 0, column 0 is 1.5, not a code from 0 to 255."},
        {"a row too long", withScreen(R"("colours": [[)" + rowOf(82) + "]]"),
         "screen.colours row 0 is not a list of at most 81 cells."},
        {"52 rows", withScreen(R"("codes": [)" + rowsOf(52) + "]"), "screen.codes is not a list of at most 51 rows."},
    };
    for (const Refusal& refusal : refusals) {
        const formats::Outcome<Project> read = parsed(refusal.text);
        ASSERT_FALSE(read.ok()) << refusal.name;
        EXPECT_EQ(read.problem().kind, formats::ProblemKind::BadContent) << refusal.name;
        EXPECT_EQ(read.problem().text, refusal.expected) << refusal.name;
    }
}

TEST(ProjectText, EveryCutOfAProjectIsRefused) {
    Project project;
    project.glyphs.assign(16, 0x42);
    project.screen = ProjectScreen{};
    const std::string whole = projectText(project);
    // The text ends in "}\n": a cut after the brace still holds the object.
    for (std::size_t size = 0; size + 2 < whole.size(); size += 61) {
        // The prefixes are 0, 61, 122 and so on bytes long. Each stops before the last brace, so
        // the object is open whichever token the cut falls into.
        const formats::Outcome<Project> read = parsed(whole.substr(0, size));
        ASSERT_FALSE(read.ok()) << size;
        // Only the start is compared, as the line and column in the message move with the cut.
        EXPECT_TRUE(read.problem().text.starts_with("The project file is cut short")) << size << read.problem().text;
    }
}

}  // namespace
