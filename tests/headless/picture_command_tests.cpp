// Formats > Picture to Screen... through the real dispatch: the picture in
// each mode to choose from, the chosen one put in as one undo step and drawn
// by the map window as the picture, clashes listed and marked, and bad
// pictures and options refused with nothing changed.

#include "bad_inputs.h"
#include "editor/picture_command.h"
#include "interchange_fixtures.h"
#include "model/colour_picture.h"
#include "program_harness.h"
#include "temp_folder.h"

namespace {

// Each glyph byte starts as this value, so a glyph that still reads 0xAA in all eight rows was
// left alone by the conversion.
constexpr std::uint8_t sentinel = 0xAA;
// The entries of the mode list: auto, then the modes in their order.
constexpr std::size_t hiresEntry = 2;

// The index is not checked, so n has to be 0 to 15.
std::uint32_t c64(int n) { return model::c64Palette[static_cast<std::size_t>(n)]; }

// 12 x 6 cells of three glyphs in four inks on blue; with clash, cell
// (5, 2), of ink 2, has orange in its last column.
std::vector<std::uint32_t> hiresPixels(bool clash) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Cells count row by row, twelve to a row: pixel (45, 17) lies in cell 2 * 12 + 5 =
            // 29.
            const int cell = y / 8 * 12 + x / 8;
            // The shape depends on the cell only through cell % 3, which is why 72 cells need just
            // three glyphs. In cell 29 the ink falls where the product leaves 1 when divided by 3.
            const bool ink = ((x % 8) * (y % 8) + cell) % 3 == 0;
            const bool third = clash && cell == 2 * 12 + 5 && x % 8 == 7;
            // The third colour is tested first, so it wins where ink holds too. With clash, cell
            // 29 gets 46 pixels of colour 6, 10 of colour 2 and 8 of colour 8.
            pixels.push_back(third ? c64(8) : ink ? c64(1 + cell % 4) : c64(6));
        }
    }
    return pixels;
}

class PictureCommandTest : public ProgramTest {
protected:
    PictureCommandTest() {
        start();
        state.set.glyphs.fill(sentinel);
        // The history starts from the sentinel, so that undo comes back to it.
        model::startHistory(state.history, state.set, state.map);
    }

    // Runs the command once with its dialogs answered in advance. The answers must be set before
    // choose, which is where the dialogs ask for them. An empty options or mode stands for a
    // cancelled dialog, and clearing the messages first leaves the caller only those of this run.
    void convert(const std::string& name, std::optional<std::string> options, std::optional<std::size_t> mode) {
        headless::clearMessages();
        headless::answerFileDialog(name, 0);
        headless::answerInputDialog(std::move(options));
        headless::answerPictureList(mode);
        choose(command::pictureToScreen);
    }

    // The map canvas's pixels of the cells, as 0xRRGGBB.
    std::vector<std::uint32_t> mapPixels(int width, int height) {
        // In a mode that shows colours the cells start borderPixels in from the canvas edge on
        // both axes; otherwise they start at its corner.
        const int frame = model::showsColours(state.map.mode) ? model::borderPixels : 0;
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(model::rrggbbOf(headless::canvasPixel(mapCanvas, frame + x, frame + y)));
            }
        }
        return pixels;
    }

    TempFolder folder;
};

TEST_F(PictureCommandTest, TheChosenModeIsPutInAsOneStepAndTheMapShowsThePicture) {
    const std::vector<std::uint32_t> pixels = hiresPixels(false);
    const std::string name = folder.write("title.png", fixtures::rgbPng(96, 48, pixels));
    const EditorState before = state;
    convert(name, "10 256", hiresEntry);
    ASSERT_EQ(headless::pictureListCalls().size(), 1u);
    const std::vector<tk::PictureEntry>& entries = headless::pictureListCalls()[0].entries;
    // Auto and the five modes, so entry 2 is hires and entry 4, used further down, is c64-ecm.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].text.substr(0, entries[0].text.find('\n')), "auto: c64-hires");
    EXPECT_EQ(entries[hiresEntry].text, "c64-hires\n3 glyphs, nothing lost");
    EXPECT_EQ(entries[hiresEntry].picture.width, 96);
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_EQ(state.map.mode, model::ScreenMode::C64Hires);
    EXPECT_EQ(state.map.columns, 12);
    EXPECT_EQ(state.map.rows, 6);
    EXPECT_EQ(state.map.screen.backgrounds[0], 6);
    EXPECT_EQ(model::mapCell(state.map, 0, 0), 10);
    // The options ask for codes from 10 on, and the first cell gets code 10. Glyph 9, just below,
    // must therefore still hold the sentinel.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(glyphRow(9, r), sentinel);
    EXPECT_EQ(mapPixels(96, 48), pixels);
    // One undo takes all of it back but the map's size, which the history
    // does not hold.
    choose(command::undo);
    // The map is compared part by part because its size stays at 12 x 6 after the undo, so
    // comparing the whole map could fail on that alone.
    EXPECT_EQ(state.set.glyphs, before.set.glyphs);
    EXPECT_EQ(state.map.cells, before.map.cells);
    EXPECT_EQ(state.map.colours, before.map.colours);
    EXPECT_EQ(state.map.mode, before.map.mode);
    EXPECT_EQ(state.map.screen, before.map.screen);
    choose(command::redo);
    EXPECT_EQ(mapPixels(96, 48), pixels);
}

TEST_F(PictureCommandTest, ClashesAreListedAndMarkedUntilTheirCellIsPainted) {
    const std::string name = folder.write("clash.png", fixtures::rgbPng(96, 48, hiresPixels(true)));
    convert(name, "0 256", hiresEntry);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].title, "Picture to Screen");
    // Column and row count from 0. The colours are not in the order they are met: the cell's top
    // row runs from 6 straight into 8, yet 2 is listed before 8.
    EXPECT_EQ(headless::messages()[0].text,
              "1 cell has more colours than c64-hires allows; the nearest allowed ones are taken:\n"
              "column 5, row 2: 6 2 8");
    const int frame = model::borderPixels;
    // A mark is recognised by a red corner pixel with a white one to its right. The picture has
    // colour 6 at both places in cells (5, 2) and (4, 2), so it cannot pass for a mark itself.
    const auto marked = [&](int column, int row) {
        const Colour corner = headless::canvasPixel(mapCanvas, frame + 8 * column, frame + 8 * row);
        const Colour next = headless::canvasPixel(mapCanvas, frame + 8 * column + 1, frame + 8 * row);
        return model::rrggbbOf(corner) == 0xFF0000 && model::rrggbbOf(next) == 0xFFFFFF;
    };
    EXPECT_TRUE(marked(5, 2));
    EXPECT_FALSE(marked(4, 2));
    // Painting the cell with another code takes its mark away, for good.
    state.currentCode = static_cast<std::uint8_t>(model::mapCell(state.map, 5, 2) + 1);
    // The click lands on pixel (3, 3) of the cell, well inside it. The code painted is the cell's
    // own plus one, with 255 wrapping to 0, so the cell really changes.
    headless::click(mapCanvas, tk::leftButton, frame + 8 * 5 + 3, frame + 8 * 2 + 3);
    run();
    // The map is in this mode already; choosing it again must not bring the mark back.
    choose(command::screenC64Hires);
    EXPECT_FALSE(marked(5, 2));
}

TEST_F(PictureCommandTest, KeepChangesNoGlyph) {
    const std::string name = folder.write("title.png", fixtures::rgbPng(96, 48, hiresPixels(false)));
    const model::GlyphBytes glyphs = state.set.glyphs;
    // The extra blanks check that the options may be spaced freely. All glyphs are still the
    // sentinel pattern here, so the picture itself cannot survive and only the set and the mode
    // are checked.
    convert(name, " 0  256 keep ", hiresEntry);
    EXPECT_EQ(state.set.glyphs, glyphs);
    EXPECT_EQ(state.map.mode, model::ScreenMode::C64Hires);
}

TEST_F(PictureCommandTest, BadPicturesAreRefusedWithTheirMessageAndNothingChanged) {
    for (const bad_inputs::PictureCase& bad : bad_inputs::badPictureInputs()) {
        SCOPED_TRACE(bad.name);
        const std::string name = folder.write("bad.png", bad.content);
        const EditorState before = state;
        convert(name, "0 256", hiresEntry);
        ASSERT_EQ(headless::messages().size(), 1u);
        EXPECT_EQ(headless::messages()[0], (headless::Message{"Picture to Screen", bad.error + "\n" + name}));
        EXPECT_EQ(state.set.glyphs, before.set.glyphs);
        EXPECT_EQ(state.map, before.map);
        // Answers that a refused picture left unused must not reach the dialogs of the next pass.
        headless::clearDialogAnswers();
    }
}

TEST_F(PictureCommandTest, WrongOptionsOrACancelChangeNothing) {
    const std::string name = folder.write("title.png", fixtures::rgbPng(96, 48, hiresPixels(false)));
    const EditorState before = state;
    // An empty message means that the case is a cancel, after which no message may appear.
    struct Case {
        std::optional<std::string> options;
        std::optional<std::size_t> mode;
        std::string message;
    };
    // The fourth case picks c64-ecm, which has codes 0 to 63 only, so a start at 100 is refused
    // although the text itself is well formed.
    const Case cases[] = {
        {"0", hiresEntry, "\"0\" is not a code from 0 to 255 and a count from 1 to 256, maybe with keep."},
        {"0 257", hiresEntry, "\"0 257\" is not a code from 0 to 255 and a count from 1 to 256, maybe with keep."},
        {"0 9 kept", hiresEntry,
         "\"0 9 kept\" is not a code from 0 to 255 and a count from 1 to 256, maybe with keep."},
        {"100 256", 4, "\"c64-ecm\" cannot take the codes asked for."},
        {std::nullopt, hiresEntry, ""},
        {"0 256", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.value_or("cancel"));
        convert(name, c.options, c.mode);
        if (c.message.empty()) {
            EXPECT_TRUE(headless::messages().empty());
        } else {
            ASSERT_EQ(headless::messages().size(), 1u);
            EXPECT_EQ(headless::messages()[0].text, c.message);
        }
        EXPECT_EQ(state.set.glyphs, before.set.glyphs);
        EXPECT_EQ(state.map, before.map);
        headless::clearDialogAnswers();
    }
}

TEST(PictureOptions, TheTypedTextGivesTheCodesAndWhetherToKeepTheSet) {
    struct Case {
        const char* text;
        std::optional<PictureOptions> options;
    };
    // Each number is checked against its own range, not their sum: "10 256" is accepted elsewhere
    // though it runs past code 255. A third word has to be keep, and hexadecimal is refused.
    const Case cases[] = {
        {"0 256", PictureOptions{0, 256, false}},
        {"64 10 keep", PictureOptions{64, 10, true}},
        {"255 1", PictureOptions{255, 1, false}},
        {"256 1", std::nullopt},
        {"0 0", std::nullopt},
        {"-1 5", std::nullopt},
        {"1 2 3", std::nullopt},
        {"", std::nullopt},
        {"0x10 5", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PictureOptions> parsed = parsePictureOptions(c.text);
        // Stopping here on a mismatch makes the lines below sound: past the continue both
        // optionals hold a value.
        ASSERT_EQ(parsed.has_value(), c.options.has_value()) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->at, c.options->at);
        EXPECT_EQ(parsed->max, c.options->max);
        EXPECT_EQ(parsed->keepSet, c.options->keepSet);
    }
}

}  // namespace
