// The Screen menu through the real dispatch: the modes and their pictures,
// the screen colours, painting codes and colours, the palette row, the
// middle button's pick, glyph colours, the multicolour glyph editor and the
// flash.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "editor/handles.h"
#include "expected_pictures.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {

// Runs the Screen menu's commands, dialogs and mouse input through the dispatcher and checks the
// result twice, in EditorState and in the pixels drawn. The expected pictures are worked out from
// the state by the expected...Pixel functions, so a picture check proves that the drawing agrees
// with the state, while separate checks prove the state itself. Dialog answers are given before
// the command that asks for them. Some tests write map cells straight into the state; nothing is
// redrawn for such a write until a later command does it.
struct Mode {
    tk::CommandId command;
    model::ScreenMode mode;
};
const Mode modes[] = {
    {command::screenPlain, model::ScreenMode::Plain},
    {command::screenC64Hires, model::ScreenMode::C64Hires},
    {command::screenC64Multicolour, model::ScreenMode::C64Multicolour},
    {command::screenC64ExtendedBackground, model::ScreenMode::C64ExtendedBackground},
    {command::screenZxAttributes, model::ScreenMode::ZxAttributes},
};

// Every test starts from the C64 capitals and a map of 40 by 25 cells, in Plain mode. The helpers
// turn cells and swatches into canvas points, so the tests need not know about the border.
class ScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        choose(command::setC64Caps);
        choose(command::screenC64Size);
    }

    // Every mode but Plain has a border of 32 pixels on each side of the cells. It is read from
    // the state at each call, so the same cell is hit before and after a change of mode.
    int frame() const { return state.map.mode == model::ScreenMode::Plain ? 0 : 32; }

    // A point inside map cell (x, y) of the canvas.
    tk::Point cellPoint(int x, int y) const { return {frame() + 8 * x + 3, frame() + 8 * y + 3}; }

    // Cell (2, 3) is clicked at (19, 27) in Plain and at (51, 59) in the other modes, 3 pixels
    // inside its corner.
    void clickCell(int x, int y, int button = tk::leftButton) {
        const tk::Point at = cellPoint(x, y);
        headless::click(mapCanvas, button, at.x, at.y);
        run();
    }

    void pickCell(int x, int y) {
        const tk::Point at = cellPoint(x, y);
        headless::pressMiddleButton(mapCanvas, at.x, at.y);
        run();
    }

    // A press on swatch index of the palette row under the map.
    void clickSwatch(int index, int button = tk::leftButton) {
        // The row is the lowest 16 pixels of the canvas, split into 16 equal swatches. On a canvas
        // 384 wide each is 24 wide, so swatch 13 is pressed at x 324, its middle, 8 pixels above
        // the bottom. In Plain there is no such row.
        const Raster* canvas = headless::canvasRaster(mapCanvas);
        const int width = canvas->width / 16;
        headless::click(mapCanvas, button, width * index + width / 2, canvas->height - 8);
        run();
    }

    void answerAndChoose(tk::CommandId command, std::optional<std::string> answer) {
        // The answer has to be waiting before the command is chosen, since the dialog opens while
        // the command runs. An answer of nullopt stands for cancel.
        headless::answerInputDialog(std::move(answer));
        choose(command);
    }

    // The first pixel of the map's picture, border included, that breaks
    // the mode's rules, or an empty text.
    std::string mapDifference() const {
        const tk::Point size = expectedMapSize(state);
        const Raster* canvas = headless::canvasRaster(mapCanvas);
        // The canvas may be higher than the picture, as the palette row lies below it, but the
        // width has to match exactly.
        if (canvas == nullptr || canvas->width != size.x || canvas->height < size.y) return "the canvas's size";
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (headless::canvasPixel(mapCanvas, x, y) != expectedMapPixel(state, x, y)) {
                    return std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        return {};
    }

    // Compares the glyph editor pixel by pixel and the grid at even points up to 254, which is one
    // point of each 2 by 2 block. Gives the first difference, marked with the picture it is in, or
    // an empty text.
    std::string editorDifference() const {
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                if (headless::canvasPixel(editorCanvas, x, y) != expectedEditorPixel(state, x, y)) {
                    return "editor " + std::to_string(x) + "," + std::to_string(y);
                }
                if (headless::imagePixel(gridImage, 2 * x, 2 * y) != expectedGridPixel(state, 2 * x, 2 * y)) {
                    return "grid " + std::to_string(2 * x) + "," + std::to_string(2 * y);
                }
            }
        }
        return {};
    }

    // Colour bytes across the map and screen colours that tell every rule apart.
    void colourTheScreen() {
        // Fills the whole store, past the visible 40 by 25 cells, so that a larger map would have
        // contents too. The colour byte wraps at 256: cell (39, 24) gives 585, kept as 73. Its
        // code is 267, kept as 11.
        for (int x = 0; x < model::mapMaxColumns; ++x) {
            for (int y = 0; y < model::mapMaxRows; ++y) {
                model::setMapColour(state.map, x, y, static_cast<std::uint8_t>(x * 7 + y * 13));
                model::setMapCell(state.map, x, y, (x * 5 + y * 3) & 0xFF);
            }
        }
        // Seven different numbers, so two screen colours mixed up show as a wrong pixel. None is
        // above 7, so each is also valid in the Spectrum mode.
        answerAndChoose(command::backgroundColour, "6");
        answerAndChoose(command::background1Colour, "2");
        answerAndChoose(command::background2Colour, "5");
        answerAndChoose(command::background3Colour, "7");
        answerAndChoose(command::multicolour1Colour, "3");
        answerAndChoose(command::multicolour2Colour, "4");
        answerAndChoose(command::borderColour, "1");
    }
};

TEST_F(ScreenTest, EachModeIsOneTickOfTheRadioGroupAndShowsTheMapByItsRules) {
    colourTheScreen();
    for (const Mode& m : modes) {
        choose(m.command);
        EXPECT_EQ(state.map.mode, m.mode);
        // Looks at all the ticks after each choice, so an old tick left standing fails as well as
        // a missing one.
        for (const Mode& other : modes) EXPECT_EQ(headless::itemChecked(other.command), other.mode == m.mode);
        // The cells were written behind the dispatcher's back: a whole redraw shows them.
        choose(command::invert);
        EXPECT_EQ(mapDifference(), "") << tk::numberOf(m.command);
        const Box inner = headless::windowInnerBox(mapWindow);
        const bool plain = m.mode == model::ScreenMode::Plain;
        // 40 cells of 8 pixels make 320, and two borders of 32 make 384. The height is 200 in
        // Plain, else 200 and 64 for the borders and 16 for the palette row.
        EXPECT_EQ(inner.width, plain ? 320 : 384);
        EXPECT_EQ(inner.height, plain ? 200 : 264 + 16);
    }
}

TEST_F(ScreenTest, UndoTakesBackTheModeTheScreenColoursAndTheColourBytes) {
    const model::ScreenMap before = state.map;
    choose(command::screenZxAttributes);
    answerAndChoose(command::borderColour, "5");
    // 199 is 0x80, 0x40 and 7 together: a flashing, bright cell with ink 7 on paper 0.
    answerAndChoose(command::colourToPaint, "199");
    choose(command::paintColour);
    clickCell(3, 4);
    EXPECT_EQ(model::mapColour(state.map, 3, 4), 199);
    EXPECT_EQ(state.map.screen.border, 5);
    // Three steps for five choices: the mode, the border and the painted cell. Choosing the colour
    // to paint and what to paint makes no step, or the third undo would stop short of Plain.
    for (int i = 0; i < 3; ++i) choose(command::undo);
    EXPECT_EQ(state.map.mode, model::ScreenMode::Plain);
    EXPECT_EQ(state.map.screen, model::ScreenColours{});
    EXPECT_EQ(state.map.colours, before.colours);
    EXPECT_TRUE(headless::itemChecked(command::screenPlain));
    EXPECT_FALSE(headless::itemChecked(command::screenZxAttributes));
    EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 320);
    EXPECT_EQ(mapDifference(), "");
    // Redo has to bring back the mode as well as the byte, as the picture is checked by the mode's
    // rules.
    for (int i = 0; i < 3; ++i) choose(command::redo);
    EXPECT_EQ(model::mapColour(state.map, 3, 4), 199);
    EXPECT_EQ(mapDifference(), "");
}

TEST_F(ScreenTest, AScreenColourDialogTakesANumberOfTheModesPalette) {
    struct Case {
        tk::CommandId mode;
        std::optional<std::string> typed;
        int border;  // after the dialog
        std::vector<Message> messages;
    };
    // Spaces around the number are accepted, but text after it is not, so 3x is refused whole and
    // not read as 3. The limit follows the mode: 8 is refused on the Spectrum, where the numbers
    // end at 7.
    const Case cases[] = {
        {command::screenC64Hires, "15", 15, {}},
        {command::screenC64Hires, " 9 ", 9, {}},
        {command::screenC64Hires, std::nullopt, 0, {}},
        {command::screenC64Hires, "16", 0, {{"Border colour", "\"16\" is no colour number from 0 to 15."}}},
        {command::screenC64Hires, "-1", 0, {{"Border colour", "\"-1\" is no colour number from 0 to 15."}}},
        {command::screenC64Hires, "3x", 0, {{"Border colour", "\"3x\" is no colour number from 0 to 15."}}},
        {command::screenZxAttributes, "7", 7, {}},
        {command::screenZxAttributes, "8", 0, {{"Border colour", "\"8\" is no colour number from 0 to 7."}}},
    };
    for (const Case& c : cases) {
        choose(c.mode);
        // Cleared after the mode is chosen, so that the list holds what the dialog alone brought.
        headless::clearMessages();
        // Set back to 0 so that a cancelled or refused entry shows as 0 and not as the number of
        // the case before.
        state.map.screen.border = 0;
        answerAndChoose(command::borderColour, c.typed);
        EXPECT_EQ(state.map.screen.border, c.border) << c.typed.value_or("cancel");
        EXPECT_EQ(headless::messages(), c.messages) << c.typed.value_or("cancel");
    }
    ASSERT_FALSE(headless::inputDialogCalls().empty());
    // These look at the last case, in the Spectrum mode: the label gives that mode's limit, and
    // the field starts with the border's present number.
    EXPECT_EQ(headless::inputDialogCalls().back().label, "Colour number (0-7):");
    EXPECT_EQ(headless::inputDialogCalls().back().text, "0");
}

TEST_F(ScreenTest, TheMapPaintsTheCodeTheColourOrBoth) {
    struct Case {
        tk::CommandId mode;
        tk::CommandId target;
        bool code;    // whether the cell takes the current code
        bool colour;  // whether it takes the colour
    };
    const Case cases[] = {
        {command::screenC64Hires, command::paintCode, true, false},
        {command::screenC64Hires, command::paintColour, false, true},
        {command::screenC64Hires, command::paintBoth, true, true},
        {command::screenZxAttributes, command::paintBoth, true, true},
        // Plain paints codes alone, whatever the choice.
        {command::screenPlain, command::paintColour, true, false},
        {command::screenPlain, command::paintBoth, true, false},
    };
    for (const Case& c : cases) {
        choose(c.mode);
        choose(c.target);
        answerAndChoose(command::colourToPaint, "5");
        selectCode(200);
        // The cell starts with code 1 and colour 0, unlike the 200 and 5 being painted, so a half
        // that should stay untouched can be told from a painted one.
        model::setMapCell(state.map, 2, 3, 1);
        model::setMapColour(state.map, 2, 3, 0);
        clickCell(2, 3);
        EXPECT_EQ(model::mapCell(state.map, 2, 3), c.code ? 200 : 1) << tk::numberOf(c.target);
        EXPECT_EQ(model::mapColour(state.map, 2, 3), c.colour ? 5 : 0) << tk::numberOf(c.target);
        // The neighbours stay.
        EXPECT_NE(model::mapCell(state.map, 3, 3), 200);
        // The choice keeps its tick in Plain too, although it has no effect there.
        EXPECT_EQ(headless::itemChecked(c.target), true);
    }
}

TEST_F(ScreenTest, APressOnTheBorderPaintsNoCell) {
    choose(command::screenC64Hires);
    choose(command::paintBoth);
    const model::ScreenMap before = state.map;
    // Points just outside the cells: one pixel left of them, one pixel above, the far corner, and
    // x 352, the first pixel past the 40th column.
    for (const tk::Point at : {tk::Point{31, 40}, tk::Point{40, 31}, tk::Point{0, 0}, tk::Point{32 + 320, 40}}) {
        headless::click(mapCanvas, tk::leftButton, at.x, at.y);
        run();
    }
    EXPECT_EQ(state.map, before);
    // (32, 32) is the very first pixel of cell (0, 0), so the border ends exactly there.
    headless::click(mapCanvas, tk::leftButton, 32, 32);
    run();
    EXPECT_EQ(model::mapCell(state.map, 0, 0), state.currentCode);
}

TEST_F(ScreenTest, ThePaletteRowChoosesAndMarksTheColour) {
    choose(command::screenC64Multicolour);
    clickSwatch(13);
    EXPECT_EQ(state.screen.colour, 13);
    const Raster* canvas = headless::canvasRaster(mapCanvas);
    const int width = canvas->width / 16;
    // The row starts 16 pixels above the bottom, and each swatch is a sixteenth of the width.
    const int top = canvas->height - 16;
    // The chosen swatch has a white ring with a black one inside; the others none.
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 13 * width, top), rgb(255, 255, 255));
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 13 * width + 1, top + 1), rgb(0, 0, 0));
    // Four pixels in, past both rings, the swatch shows its colour.
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 13 * width + 4, top + 4), c64Colour(13));
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 12 * width, top), c64Colour(12));
    // Colour 1 is the one chosen at the start, so this sees that the ring has left the old swatch.
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 1 * width, top), c64Colour(1));
    // On the Spectrum the left button gives the ink and the right the paper,
    // both as bright as the half of the row they lie in.
    choose(command::screenZxAttributes);
    struct Case {
        int swatch;
        int button;
        int attribute;
    };
    // From colour 13: ink 5 on paper 1.
    const Case cases[] = {{2, tk::leftButton, 1 << 3 | 2},
                          {5, tk::rightButton, 5 << 3 | 2},
                          {14, tk::leftButton, 0x40 | 5 << 3 | 6},
                          {3, tk::rightButton, 3 << 3 | 6}};
    // The cases build on each other, so their order matters. Ink is in bits 0 to 2, paper in bits
    // 3 to 5 and brightness in 0x40. Swatch 2 gives 10, ink 2 on paper 1; swatch 5 by the right
    // button gives 42, paper 5. Swatch 14 lies in the bright half: ink 6 and the bright bit, 110.
    // Swatch 3 by the right button sets paper 3 and clears the bright bit, 30.
    for (const Case& c : cases) {
        clickSwatch(c.swatch, c.button);
        EXPECT_EQ(state.screen.colour, c.attribute) << c.swatch;
    }
    const int zxWidth = headless::canvasRaster(mapCanvas)->width / 16;
    const int zxTop = headless::canvasRaster(mapCanvas)->height - 16;
    // The last attribute is ink 6 on paper 3, so two swatches are marked: the ink by a ring, seen
    // at its corner, and the paper by a mark in the middle.
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 6 * zxWidth, zxTop), rgb(255, 255, 255));
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 3 * zxWidth + zxWidth / 2, zxTop + 8), rgb(255, 255, 255));
}

TEST_F(ScreenTest, TheMiddleButtonPicksTheCellsCodeAndColour) {
    // Written straight into the state; a pick reads the cell and does not depend on what is drawn.
    model::setMapCell(state.map, 4, 5, 0x93);
    model::setMapColour(state.map, 4, 5, 11);
    pickCell(4, 5);
    // In Plain the middle button does nothing.
    EXPECT_EQ(state.currentCode, 0);
    EXPECT_EQ(state.screen.colour, 1);
    choose(command::screenC64Hires);
    pickCell(4, 5);
    EXPECT_EQ(state.currentCode, 0x93);
    // The grid has 16 glyphs to a row: 0x93 is 147, which is 9 rows of 16 and 3 more, so the
    // cursor goes to column 3, row 9.
    EXPECT_EQ(state.cursorColumn, 3);
    EXPECT_EQ(state.cursorRow, 9);
    EXPECT_EQ(state.screen.colour, 11);
    // The caption follows the pick, with the code in decimal and in hex.
    EXPECT_NE(headless::windowCaption(mainWindow).find("147($93)"), std::string::npos);
    // A pick on the border picks nothing.
    headless::pressMiddleButton(mapCanvas, 10, 10);
    run();
    EXPECT_EQ(state.currentCode, 0x93);
}

TEST_F(ScreenTest, FillScreenWithColourFillsTheVisibleCellsOnly) {
    choose(command::screenC64Hires);
    answerAndChoose(command::colourToPaint, "9");
    choose(command::fillScreenColour);
    // Goes through the whole store and not just the 40 by 25 cells shown, to catch a fill that
    // runs past the visible part.
    for (int x = 0; x < model::mapMaxColumns; ++x) {
        for (int y = 0; y < model::mapMaxRows; ++y) {
            const bool visible = x < 40 && y < 25;
            ASSERT_EQ(model::mapColour(state.map, x, y), visible ? 9 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(mapDifference(), "");
    // One undo takes the whole fill back, as it is a single step.
    choose(command::undo);
    EXPECT_EQ(model::mapColour(state.map, 0, 0), 0);
}

// Glyph 65 gets colour 4 of its own, and 7 is chosen afterwards. The later of two events wins:
// selecting the glyph brings its own colour into use, and choosing a colour after that overrides
// it until a glyph is selected again.
TEST_F(ScreenTest, PaintBothUsesTheGlyphsColourUntilAColourIsChosen) {
    choose(command::screenC64Hires);
    choose(command::paintBoth);
    answerAndChoose(command::colourToPaint, "4");
    selectCode(65);
    choose(command::setGlyphColour);
    EXPECT_TRUE(state.set.glyphColoured.test(65));
    EXPECT_EQ(state.set.glyphColours[65], 4);
    answerAndChoose(command::colourToPaint, "7");
    clickCell(0, 0);
    EXPECT_EQ(model::mapColour(state.map, 0, 0), 7) << "a colour chosen since the glyph became current";
    // Leaving the glyph and coming back makes its own colour count again, although 7 is still the
    // colour chosen.
    selectCode(66);
    selectCode(65);
    clickCell(1, 0);
    EXPECT_EQ(model::mapColour(state.map, 1, 0), 4) << "the glyph's own colour";
    EXPECT_EQ(model::mapCell(state.map, 1, 0), 65);
    // Glyph 66 has no colour, and the chosen 7 has outlived the cell painted in 4.
    selectCode(66);
    clickCell(2, 0);
    EXPECT_EQ(model::mapColour(state.map, 2, 0), 7) << "a glyph without a colour takes the colour chosen";
    selectCode(65);
    choose(command::clearGlyphColour);
    EXPECT_FALSE(state.set.glyphColoured.test(65));
    // With its own colour gone the glyph falls back to the chosen 7, with no new selection needed.
    clickCell(3, 0);
    EXPECT_EQ(model::mapColour(state.map, 3, 0), 7);
    // The paint, then the glyph's colour taken away.
    choose(command::undo);
    choose(command::undo);
    EXPECT_TRUE(state.set.glyphColoured.test(65));
    EXPECT_EQ(state.set.glyphColours[65], 4);
}

TEST_F(ScreenTest, TheMulticolourEditorPaintsBitPairsWithThePen) {
    choose(command::screenC64Multicolour);
    answerAndChoose(command::multicolour1Colour, "2");
    answerAndChoose(command::multicolour2Colour, "5");
    answerAndChoose(command::backgroundColour, "6");
    selectCode(1);
    // The rows start at 0, so the bytes in the cases below hold nothing but what the pens painted.
    choose(command::clearCharacter);
    // Colour 10 has bit 3 set: a multicolour glyph, its 11 pairs in colour 2.
    answerAndChoose(command::colourToPaint, "10");
    EXPECT_EQ(editorDifference(), "");
    struct Case {
        int key;     // of the pen, on the grid
        int column;  // the double-wide pixel, 0-3
        int row;
        std::uint8_t rowAfter;
    };
    const Case cases[] = {
        {'2', 0, 0, 0x40}, {'3', 1, 0, 0x60}, {'4', 3, 0, 0x63}, {'1', 0, 0, 0x23}, {'4', 2, 7, 0x0C}};
    // Keys 1 to 4 choose the pairs 00, 01, 10 and 11, and column 0 is the two highest bits. Row 0
    // builds up: 01 in column 0 gives 0x40, 10 in column 1 makes it 0x60, 11 in column 3 makes it
    // 0x63, and 00 in column 0 leaves 0x23. In row 7, 11 in column 2 is 0x0C.
    for (const Case& c : cases) {
        headless::releaseKey(c.key);
        run();
        // A pair is 32 pixels wide on the editor. An offset of 20 falls in its right half, so a
        // click there has to set both bits and not a single hires pixel.
        headless::click(editorCanvas, tk::leftButton, 32 * c.column + 20, 16 * c.row + 5);
        run();
        EXPECT_EQ(glyphRow(1, c.row), c.rowAfter) << c.key << " " << c.column;
        EXPECT_EQ(editorDifference(), "") << c.key << " " << c.column;
    }
    // Key 4 came last, and its pair 11 is the one drawn in the cell's colour.
    EXPECT_TRUE(headless::itemChecked(command::penCellColour));
    // The right button paints 00.
    headless::click(editorCanvas, tk::rightButton, 32 * 3 + 1, 1);
    run();
    EXPECT_EQ(glyphRow(1, 0), 0x20);
    EXPECT_EQ(editorDifference(), "");
    // A colour without bit 3 shows the glyph in hires, and the editor paints pixels.
    answerAndChoose(command::colourToPaint, "2");
    EXPECT_EQ(editorDifference(), "");
    // Pixels are 16 wide in hires, so x 117 is pixel 7, the lowest bit: 0x20 becomes 0x21.
    headless::click(editorCanvas, tk::leftButton, 16 * 7 + 5, 5);
    run();
    EXPECT_EQ(glyphRow(1, 0), 0x21);
    EXPECT_EQ(editorDifference(), "");
}

TEST_F(ScreenTest, TheGridShowsEachGlyphInItsOwnColourInMulticolour) {
    choose(command::screenC64Multicolour);
    // Colours 9 and 12 have bit 3 set and 2 has not. Glyph 3 with its own 2 therefore follows the
    // hires rule while the chosen colour calls for multicolour, which shows up a grid drawn in one
    // colour throughout.
    answerAndChoose(command::colourToPaint, "9");
    selectCode(3);
    answerAndChoose(command::colourToPaint, "2");
    choose(command::setGlyphColour);
    answerAndChoose(command::colourToPaint, "12");
    EXPECT_EQ(editorDifference(), "");
    // Takes back the glyph's colour, not the 12 chosen after it, since choosing a colour to paint
    // makes no step. The grid has to be drawn again for it.
    choose(command::undo);
    EXPECT_EQ(editorDifference(), "");
    choose(command::screenC64Hires);
    // Out of multicolour the grid shows the set's ink and paper again.
    EXPECT_EQ(headless::imagePixel(gridImage, 0, 0), expectedGridPixel(state, 0, 0));
    EXPECT_EQ(editorDifference(), "");
}

TEST_F(ScreenTest, TheFlashRunsOnATimerOnlyWhileShownAndVisible) {
    choose(command::screenZxAttributes);
    // The last cell of the 40 by 25 map, with the flash bit, ink 5 and paper 2. It lies outside a
    // map of 32 by 24, which is used below to hide it.
    model::setMapColour(state.map, 39, 24, 0x80 | 2 << 3 | 5);
    choose(command::invert);
    // A flashing cell in sight is not enough: the timer waits for the menu's switch.
    EXPECT_EQ(headless::timerInterval(), 0);
    choose(command::showFlash);
    EXPECT_TRUE(headless::itemChecked(command::showFlash));
    EXPECT_EQ(headless::timerInterval(), 500);
    const tk::Point at = cellPoint(39, 24);
    // The colour before the first tick; an odd number of ticks has to change it and an even number
    // to bring it back.
    const Colour steady = headless::canvasPixel(mapCanvas, at.x, at.y);
    headless::tickTimer();
    run();
    EXPECT_TRUE(state.screen.flashSwapped);
    EXPECT_NE(headless::canvasPixel(mapCanvas, at.x, at.y), steady);
    EXPECT_EQ(mapDifference(), "");
    headless::tickTimer();
    run();
    EXPECT_EQ(headless::canvasPixel(mapCanvas, at.x, at.y), steady);
    // The flashing cell out of sight: the timer stops.
    choose(command::screenZxSize);
    EXPECT_EQ(headless::timerInterval(), 0);
    // The cell is in sight again and its byte was kept while hidden, so the timer starts without
    // another choice.
    choose(command::screenC64Size);
    EXPECT_EQ(headless::timerInterval(), 500);
    // One tick leaves ink and paper swapped, so that switching the flash off has something to put
    // back.
    headless::tickTimer();
    run();
    choose(command::showFlash);
    EXPECT_EQ(headless::timerInterval(), 0);
    // Stopping the timer alone would leave the cell frozen in its swapped colours; the switch has
    // to reset the phase and redraw.
    EXPECT_FALSE(state.screen.flashSwapped);
    EXPECT_EQ(headless::canvasPixel(mapCanvas, at.x, at.y), steady);
    // A mode without a flash stops it too.
    choose(command::showFlash);
    EXPECT_EQ(headless::timerInterval(), 500);
    choose(command::screenC64Hires);
    EXPECT_EQ(headless::timerInterval(), 0);
}

TEST_F(ScreenTest, TheScreenSizesSetTheMap) {
    choose(command::screenZxSize);
    EXPECT_EQ(state.map.columns, 32);
    EXPECT_EQ(state.map.rows, 24);
    choose(command::screenZxAttributes);
    // 32 columns of 8 pixels are 256, and 24 rows are 192. Both gain 64 for the borders, and the
    // height 16 more for the palette row.
    EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 256 + 64);
    EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 192 + 64 + 16);
    // Going back to the C64 size changes the map's size and not the mode, so the border and
    // palette row stay in the sum.
    choose(command::screenC64Size);
    EXPECT_EQ(state.map.columns, 40);
    EXPECT_EQ(state.map.rows, 25);
    EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 200 + 64 + 16);
    EXPECT_EQ(mapDifference(), "");
}

TEST_F(ScreenTest, ASavedProjectOpensAsItWasSaved) {
    const TempFolder folder;
    colourTheScreen();
    choose(command::screenZxAttributes);
    selectCode(66);
    choose(command::setGlyphColour);
    // Copies of the state as saved, to hold the opened project against.
    const model::ScreenMap saved = state.map;
    const model::CharacterSet savedSet = state.set;
    // The name is given without an extension; the file that appears ends in .tessery.
    headless::answerFileDialog(folder.file("art"), 0);
    choose(command::saveProject);
    ASSERT_TRUE(std::filesystem::exists(folder.file("art.tessery")));
    EXPECT_TRUE(headless::messages().empty());
    // Changes the mode, the glyphs, a glyph's colour and the map's size, so that what matches
    // after opening must have come from the file.
    choose(command::screenPlain);
    choose(command::eraseCharset);
    choose(command::clearGlyphColour);
    choose(command::mapPc80x50);
    headless::answerFileDialog(folder.file("art.tessery"), 0);
    choose(command::openProject);
    EXPECT_EQ(state.map, saved);
    EXPECT_EQ(state.set.glyphs, savedSet.glyphs);
    EXPECT_EQ(state.set.glyphColoured, savedSet.glyphColoured);
    EXPECT_EQ(state.set.glyphColours, savedSet.glyphColours);
    EXPECT_TRUE(headless::itemChecked(command::screenZxAttributes));
    // The window has shrunk from the 80 columns chosen above to the 40 of the project, with its
    // borders.
    EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 320 + 64);
    EXPECT_EQ(mapDifference(), "");
    EXPECT_EQ(editorDifference(), "");
    EXPECT_EQ(headless::dialogCalls().back().title, "Open Project");
    EXPECT_EQ(headless::dialogCalls().back().filters, "Tessery project (*.tessery)|*.tessery");
    // Undo takes the whole project back.
    choose(command::undo);
    // Plain was the mode just before the project was opened, so the opening is one step of the
    // history.
    EXPECT_EQ(state.map.mode, model::ScreenMode::Plain);
}

TEST_F(ScreenTest, AProjectThatCannotBeOpenedChangesNothingAndSaysWhy) {
    const TempFolder folder;
    // Two bytes, the start of a JSON object that breaks off inside its first name.
    const std::string cut = folder.write("cut.tessery", {'{', '"'});
    const std::string missing = folder.file("missing.tessery");
    choose(command::screenC64Hires);
    // C64Hires is chosen before the copy, so a failed opening that fell back to a default mode
    // would show as a difference.
    const model::ScreenMap before = state.map;
    const model::GlyphBytes glyphs = state.set.glyphs;
    for (const std::string& name : {cut, missing}) {
        // Cleared in each round, so exactly one message has to come from each file.
        headless::clearMessages();
        headless::answerFileDialog(name, 0);
        choose(command::openProject);
        EXPECT_EQ(state.map, before) << name;
        EXPECT_EQ(state.set.glyphs, glyphs) << name;
        ASSERT_EQ(headless::messages().size(), 1u) << name;
        EXPECT_EQ(headless::messages()[0].title, "Open Project");
        // The reason stands first and the file's full path on the last line, whatever the reason
        // is.
        EXPECT_TRUE(headless::messages()[0].text.ends_with("\n" + name)) << headless::messages()[0].text;
    }
    // The list still holds the message of the last round, the missing file.
    EXPECT_EQ(headless::messages()[0].text, "The file does not exist.\n" + missing);
    // Saving into a folder that does not exist fails. The list was not cleared, so this message is
    // the second one, and its title names the save.
    headless::answerFileDialog(folder.file("no/such/folder/art.tessery"), 0);
    choose(command::saveProject);
    ASSERT_EQ(headless::messages().size(), 2u);
    EXPECT_EQ(headless::messages()[1].title, "Save Project");
}

}  // namespace
