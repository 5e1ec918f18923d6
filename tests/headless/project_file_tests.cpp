// The whole project through a file and back, refusals that change nothing,
// and the colour data that the exports take from the model.
#include <gtest/gtest.h>

#include <string>

#include "formats/project_file.h"
#include "formats/project_text.h"
#include "formats/screen_files.h"
#include "model/colour_edits.h"
#include "temp_folder.h"

namespace {

// The glyph set and the map travel as one value, so a test can copy both before an attempt and
// compare both after it.
struct Whole {
    model::CharacterSet set;
    model::ScreenMap map = model::startingMap();
};

// The set is compared field by field, the map by its own operator. A field added to CharacterSet
// must be added here too, or a project that loses it still passes.
bool same(const Whole& a, const Whole& b) {
    return a.set.glyphs == b.set.glyphs && a.set.ink == b.set.ink && a.set.paper == b.set.paper &&
           a.set.glyphColours == b.set.glyphColours && a.set.glyphColoured == b.set.glyphColoured && a.map == b.map;
}

// Every part away from its default, hidden cells too.
Whole fullWhole() {
    Whole whole;
    // The cast wraps modulo 256: byte 50 is 251, byte 51 is 256 and so 0. As 5 is odd, values
    // repeat after 256 bytes, so a shift by less than 32 glyphs shows.
    for (std::size_t i = 0; i < whole.set.glyphs.size(); ++i)
        whole.set.glyphs[i] = static_cast<std::uint8_t>(i * 5 + 1);
    whole.set.ink = model::rgb(10, 20, 30);
    whole.set.paper = model::rgb(200, 100, 0);
    // Colour 0 is a real colour, so glyph 0 differs from an uncoloured glyph by its glyphColoured
    // flag, which the file has to carry.
    model::setGlyphColour(whole.set, 0, 0);
    model::setGlyphColour(whole.set, 66, 13);
    model::resizeMap(whole.map, 40, 25);
    for (int x = 0; x < model::mapMaxColumns; ++x) {
        for (int y = 0; y < model::mapMaxRows; ++y) {
            // The mask keeps codes within 0..255: column 30 of row 0 gives 270, stored as 14.
            model::setMapCell(whole.map, x, y, (x * 9 + y) & 0xFF);
            model::setMapColour(whole.map, x, y, static_cast<std::uint8_t>(x + 3 * y));
        }
    }
    model::setScreenMode(whole.map, model::ScreenMode::C64ExtendedBackground);
    for (int c = 0; c < model::screenColourCount; ++c) {
        // Counting down from 15 gives each colour its own value, so two swapped ones would show.
        // The border comes out as 9, which the refusal test looks up in the text.
        model::setScreenColour(whole.map, static_cast<model::ScreenColour>(c), static_cast<std::uint8_t>(15 - c));
    }
    return whole;
}

TEST(ProjectFile, SavedAndOpenedGivesBackTheWholeProject) {
    const TempFolder folder;
    const Whole saved = fullWhole();
    const std::string name = folder.file("screen.tessery");
    ASSERT_TRUE(formats::saveProject(name, saved.set, saved.map).ok());
    Whole opened;
    const formats::Outcome<model::Changed> changed = formats::openProject(name, opened.set, opened.map);
    ASSERT_TRUE(changed.ok()) << changed.problem().text;
    EXPECT_TRUE(same(opened, saved));
    EXPECT_EQ(model::kindOf(changed.value()), model::ChangeKind::Everything);
    EXPECT_TRUE(changed.value().cellColours && changed.value().mapCells && changed.value().mapSize &&
                changed.value().glyphColours);
}

TEST(ProjectFile, ARefusedProjectChangesNothing) {
    const TempFolder folder;
    const Whole before = fullWhole();
    const std::string text = projectText(formats::projectOf(before.set, before.map));
    std::string badBorder = text;
    // The search text has 12 characters but 11 are replaced, so the comma stays and the text still
    // parses. If the border were not 9, find would return npos and replace would throw.
    badBorder.replace(badBorder.find("\"border\": 9,"), 11, "\"border\": 99");
    struct Case {
        const char* name;
        std::string content;
        formats::ProblemKind kind;
        std::string expected;
    };
    // The other parts are left out, yet the refusal must name the version and not what is missing.
    const std::string newer = R"({"format": "tessery project", "version": 7})";
    const Case cases[] = {
        {"cut", text.substr(0, text.size() / 2), formats::ProblemKind::BadContent, "The project file is cut short"},
        {"newer", newer, formats::ProblemKind::BadContent, "The project is of version 7"},
        {"border", badBorder, formats::ProblemKind::BadContent, "screen.border is 99, not a colour from 0 to 15."},
        {"empty", "", formats::ProblemKind::Empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = folder.write(std::string(c.name) + ".tessery", {c.content.begin(), c.content.end()});
        // A fresh copy for each case, so that damage done by one refusal cannot carry over into
        // the next.
        Whole whole = before;
        const formats::Outcome<model::Changed> opened = formats::openProject(name, whole.set, whole.map);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.problem().kind, c.kind);
        // A prefix match, so the empty expectation accepts any text and that case rests on its
        // kind.
        EXPECT_TRUE(opened.problem().text.starts_with(c.expected)) << opened.problem().text;
        EXPECT_TRUE(same(whole, before));
    }
    Whole whole = before;
    EXPECT_EQ(formats::openProject(folder.file("none.tessery"), whole.set, whole.map).problem().kind,
              formats::ProblemKind::NoFile);
    EXPECT_TRUE(same(whole, before));
}

TEST(ProjectFile, AProjectOfGlyphsAloneLeavesTheMap) {
    Project glyphs;
    // Sixteen bytes fill glyphs 0 and 1, eight rows each.
    glyphs.glyphs.assign(16, 0x3C);
    glyphs.glyphColours[1] = 4;
    Whole whole = fullWhole();
    const model::ScreenMap map = whole.map;
    const model::Changed changed = formats::applyProject(glyphs, whole.set, whole.map);
    EXPECT_TRUE(whole.map == map);
    EXPECT_FALSE(changed.mapCells || changed.screen);
    EXPECT_EQ(model::glyphRow(whole.set.glyphs, 1, 7), 0x3C);
    // Glyphs beyond the project's bytes are cleared, not kept: this row held 16 * 8 / 8 * 5 + 1 =
    // 81 before.
    EXPECT_EQ(model::glyphRow(whole.set.glyphs, 2, 0), 0);
    // The colours that fullWhole gave glyphs 0 and 66 are gone; the project's own one remains.
    EXPECT_EQ(whole.set.glyphColoured.count(), 1u);
    EXPECT_EQ(whole.set.glyphColours[1], 4);
}

TEST(ScreenFiles, ColourBytesGoRowByRowOverTheVisibleCells) {
    model::CharacterSet set;
    model::ScreenMap map;
    model::resizeMap(map, 3, 2);
    map.colours.fill(0xEE);  // hidden cells, left out
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) model::setMapColour(map, x, y, static_cast<std::uint8_t>(10 * y + x));
    }
    // The values 10 * y + x reveal the order: column by column would begin 0, 10, 1.
    EXPECT_EQ(formats::screenColourBytes(map), (std::vector<std::uint8_t>{0, 1, 2, 10, 11, 12}));
    model::setGlyphColour(set, 3, 7);
    set.glyphColours[4] = 9;  // a colour kept for a glyph that carries none
    const std::vector<std::uint8_t> glyphColours = formats::glyphColourBytes(set);
    ASSERT_EQ(glyphColours.size(), 256u);
    EXPECT_EQ(glyphColours[3], 7);
    // The kept 9 is written as 0 because the glyph's flag is unset.
    EXPECT_EQ(glyphColours[4], 0);
}

TEST(ScreenFiles, ThePictureHasItsBorderOnlyInAColourMode) {
    model::CharacterSet set;
    model::ScreenMap map;
    model::resizeMap(map, 2, 1);
    map.screen.border = 2;
    const formats::PictureLook framed{0xFFFFFF, 0, true, 3};
    // Two cells of 8 pixels at scale 3 make 48; the border asked for adds nothing in the plain
    // mode.
    EXPECT_EQ(formats::screenPictureSide(map, 2, framed), 16u * 3);
    const formats::ScreenPicture plain = formats::screenPicture(set, map, framed);
    EXPECT_EQ(plain.width, 48);
    EXPECT_EQ(plain.pixels.front(), 0u);
    model::setScreenMode(map, model::ScreenMode::ZxAttributes);
    // The border adds 32 pixels on both sides before scaling: (16 + 64) * 3 = 240.
    EXPECT_EQ(formats::screenPictureSide(map, 2, framed), (16u + 64) * 3);
    const formats::ScreenPicture zx = formats::screenPicture(set, map, framed);
    EXPECT_EQ(zx.width, 80 * 3);
    EXPECT_EQ(zx.height, 72 * 3);
    EXPECT_EQ(zx.pixels.front(), model::zxNormalPalette[2]);
    // Row 96, column 96 is the first pixel inside the border, the corner of the top left cell.
    EXPECT_EQ(zx.pixels[static_cast<std::size_t>(32 * 3 * zx.width + 32 * 3)], model::zxNormalPalette[0]);
}

}  // namespace
