// The "View" menu: the map's zoom, typing into the map, the position line,
// the map window at hand, and the Edit menu's shortcuts in the map window.

#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "editor/handles.h"
#include "model/typed_codes.h"
#include "program_harness.h"

namespace {

// Indexed by the zoom less one.
constexpr tk::CommandId zoomCommands[] = {command::mapZoom1, command::mapZoom2, command::mapZoom3, command::mapZoom4};

// Runs the program on a map of 32 x 24 cells, 256 x 192 pixels at zoom 1. In the cells that the
// tests read before changing them the code is the column plus the row, so cell (6, 7) holds 13 and
// the first row starts 0, 1, 2. Many expected numbers below rest on this.
class ViewTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        choose(command::mapZx32x24);
        choose(command::setC64Caps);
    }

    int cell(int x, int y) { return model::mapCell(state.map, x, y); }

    // Reads to the right from one cell and does not wrap, so from + count must stay within the
    // map's width.
    std::vector<int> row(int y, int from, int count) {
        std::vector<int> codes;
        for (int x = from; x < from + count; ++x) codes.push_back(cell(x, y));
        return codes;
    }

    void type(const std::string& text) {
        headless::typeText(text);
        run();
    }

    // Sends a key with no text, as the cursor keys, Return and Backspace do.
    void key(int code) {
        headless::pressKey(code, "");
        run();
    }

    // A click on a cell as the screen shows it at the zoom.
    void clickCell(int x, int y, int zoom) {
        // The point lies 3 pixels right and 5 down in the cell, all multiplied by the zoom. Cell
        // (3, 4) at zoom 2 is clicked at (54, 74): halved that is (27, 37), and divided by 8 it is
        // (3, 4) again.
        headless::click(mapCanvas, tk::leftButton, zoom * (8 * x + 3), zoom * (8 * y + 5));
        run();
    }
};

// "HELLO @1" in the C64's screen codes.
const std::vector<int> helloCodes = {8, 5, 12, 12, 15, 32, 0, 49};

TEST_F(ViewTest, EachZoomEnlargesTheWindowAndDividesTheClicksThatPlaceTheTextCursor) {
    choose(command::typeIntoMap);
    for (int zoom = 1; zoom <= 4; ++zoom) {
        SCOPED_TRACE(zoom);
        choose(zoomCommands[zoom - 1]);
        EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 256 * zoom);
        EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 192 * zoom);
        // The raster stays 256 wide at each zoom and only the canvas scale grows.
        EXPECT_EQ(headless::canvasRaster(mapCanvas)->width, 256);
        EXPECT_EQ(headless::canvasScale(mapCanvas), zoom);
        for (int other = 1; other <= 4; ++other)
            EXPECT_EQ(headless::itemChecked(zoomCommands[other - 1]), other == zoom);
        // Each zoom types in its own row, 3 to 6, so the text of an earlier round cannot make a
        // later one pass. The small letters give the codes of the capitals.
        clickCell(3, 2 + zoom, zoom);
        type("hello @1");
        EXPECT_EQ(row(2 + zoom, 3, 8), helloCodes);
    }
}

TEST_F(ViewTest, ClicksPaintAtAZoomWhileNotTyping) {
    choose(command::mapZoom3);
    selectCode(77);
    // At zoom 3 a cell is 24 pixels wide. The press at (241, 119) is in cell (10, 4), on the last
    // line of pixels of row 4, so a wrong division would paint row 5 or another column.
    headless::pressButton(mapCanvas, tk::leftButton, 3 * 8 * 10 + 1, 3 * 8 * 4 + 23);
    // The pointer jumps from column 10 to 12 with no event in 11, yet 11 must be painted as well.
    // Columns 9 and 13 keep their 13 and 17.
    headless::movePointer(mapCanvas, 3 * 8 * 12 + 2, 3 * 8 * 4 + 1);
    headless::releaseButton(mapCanvas, tk::leftButton, 3 * 8 * 12 + 2, 3 * 8 * 4 + 1);
    run();
    EXPECT_EQ(row(4, 9, 5), (std::vector<int>{13, 77, 77, 77, 17}));
}

// 80 x 50 cells are 640 x 400 pixels. Zoom 2 gives 1280 x 800, which fits at first, while zoom 3
// would need 1920 x 1200, so the zoom of 4 falls to 2. On the screen of 1024 x 768 zoom 2 no
// longer fits either.
TEST_F(ViewTest, AZoomThatWouldNotFitTheScreenIsGreyedAndALargerMapLowersIt) {
    choose(command::mapZoom4);
    EXPECT_TRUE(headless::itemEnabled(command::mapZoom4));
    choose(command::mapPc80x50);
    EXPECT_FALSE(headless::itemEnabled(command::mapZoom3));
    EXPECT_FALSE(headless::itemEnabled(command::mapZoom4));
    EXPECT_TRUE(headless::itemChecked(command::mapZoom2));
    EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 1280);
    headless::setScreenArea(Box{0, 0, 1024, 768});
    choose(command::mapZoom1);
    EXPECT_FALSE(headless::itemEnabled(command::mapZoom2));
    EXPECT_TRUE(headless::itemEnabled(command::mapZoom1));
}

// At zoom 4 the map is 1024 x 768 and fits into 1100 x 900, but only if the window stands near
// enough to the top left corner.
TEST_F(ViewTest, AnEnlargedWindowMovesBackOntoTheScreen) {
    headless::setScreenArea(Box{0, 0, 1100, 900});
    choose(command::mapZoom4);
    const Box inner = headless::windowInnerBox(mapWindow);
    EXPECT_LE(inner.left + inner.width, 1100);
    EXPECT_LE(inner.top + inner.height, 900);
}

TEST_F(ViewTest, KeysMoveTheCursorStepBackAndStartTheNextRow) {
    choose(command::typeIntoMap);
    // The keys below reach the map only if choosing the command gave it the focus.
    EXPECT_EQ(headless::focusWidget(), mapCanvas);
    clickCell(30, 1, 1);
    type("ABC");  // the row ends after A and B, C starts the next
    EXPECT_EQ(row(1, 30, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(cell(0, 2), 3);
    // The first Backspace clears C at (0, 2), the second steps back over the row's start and
    // clears B at (31, 1). Return then goes to (0, 2), Right to (1, 2) and Down to (1, 3), where Z
    // lands.
    key(tk::keyBackspace);
    key(tk::keyBackspace);
    EXPECT_EQ(cell(0, 2), 32);
    EXPECT_EQ(cell(31, 1), 32);
    key(tk::keyReturn);
    key(tk::keyRight);
    key(tk::keyDown);
    type("Z");
    EXPECT_EQ(cell(1, 3), 26);
    // After Z the cursor is at (2, 3). Up and Home bring it to (0, 2).
    key(tk::keyUp);
    key(tk::keyHome);
    type("?");
    EXPECT_EQ(cell(0, 2), 63);
}

TEST_F(ViewTest, TypingStopsAtTheLastCellAndPassesOverCharactersTheSetLacks) {
    choose(command::typeIntoMap);
    clickCell(29, 23, 1);
    // A goes to column 29. The set has no brace, so it takes no cell and B goes to 30. The newline
    // has no row below to go to, C lands in the last cell, and D replaces it there because the
    // cursor stays.
    type("A{B\nCD");
    EXPECT_EQ(row(23, 29, 3), (std::vector<int>{1, 2, 4}));
}

// Backspace and a bare Shift do not end a run, so A, B, Backspace, B, C is one step that leaves 1,
// 2, 3. The click on column 4 ends it and X, Y become a second step. Typing starts in the first
// cell without a click.
TEST_F(ViewTest, ARunOfTypingIsOneStepOfUndoEndedByAClick) {
    choose(command::typeIntoMap);
    const std::vector<int> before = row(0, 0, 6);
    type("AB");
    key(tk::keyBackspace);
    headless::pressKey(0, "");  // Shift, which types nothing
    type("BC");
    clickCell(4, 0, 1);
    type("XY");
    EXPECT_EQ(row(0, 0, 6), (std::vector<int>{1, 2, 3, before[3], 24, 25}));
    choose(command::undo);
    EXPECT_EQ(row(0, 0, 6), (std::vector<int>{1, 2, 3, before[3], before[4], before[5]}));
    choose(command::undo);
    EXPECT_EQ(row(0, 0, 6), before);
    choose(command::redo);
    EXPECT_EQ(row(0, 0, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(ViewTest, TheEditShortcutsWorkInTheMapWindowButOpenAndInvertStayInTheMainWindow) {
    selectCode(9);
    headless::click(mapCanvas, tk::leftButton, 8 * 6 + 1, 8 * 7 + 1);
    run();
    ASSERT_EQ(cell(6, 7), 9);
    // Shortcuts go to the active window, so the map window must be made active first. Undo brings
    // back 13, the sum 6 + 7, and Shift with Z does it again.
    headless::setActiveWindow(mapWindow);
    headless::pressShortcut('Z');
    run();
    EXPECT_EQ(cell(6, 7), 13);
    headless::pressShiftShortcut('Z');
    run();
    EXPECT_EQ(cell(6, 7), 9);
    EXPECT_EQ(headless::shortcutCommand(mapWindow, 'Y'), command::redo);
    EXPECT_EQ(headless::shortcutCommand(mapWindow, 'C'), command::copy);
    EXPECT_EQ(headless::shortcutCommand(mapWindow, 'O'), tk::noCommand);
    EXPECT_EQ(headless::shortcutCommand(mapWindow, 'I'), tk::noCommand);
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'O'), command::open);
}

TEST_F(ViewTest, PasteInTheMapWindowTypesTextWhileTypingAndPastesGlyphsInTheMainWindow) {
    choose(command::typeIntoMap);
    tk::ClipboardForms forms;
    // One text that both windows can use. Typed, its first characters 0, x, 0, 1 and the comma
    // become 48, 24, 48, 49, 44. Pasted as glyphs, its eight bytes are the rows of one glyph,
    // whose last row is 8.
    forms.text = "0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08\n";
    tk::setClipboard(forms);
    headless::setActiveWindow(mapWindow);
    headless::pressShortcut('V');
    run();
    EXPECT_EQ(row(0, 0, 5), (std::vector<int>{48, 24, 48, 49, 44}));
    headless::setActiveWindow(mainWindow);
    selectCode(200);
    headless::pressShortcut('V');
    run();
    EXPECT_EQ(glyphRow(200, 7), 8);
}

TEST_F(ViewTest, TheTextCursorIsAnInvertedOutlineThatBlinksOnTheTimer) {
    // Both colours are taken before the cursor exists: one pixel at the left edge of cell (2, 3),
    // where the outline will run, and one inside, which must not change.
    const Colour paper = headless::canvasPixel(mapCanvas, 8 * 2, 8 * 3 + 7);
    const Colour inside = headless::canvasPixel(mapCanvas, 8 * 2 + 3, 8 * 3 + 3);
    choose(command::typeIntoMap);
    clickCell(2, 3, 1);
    const Colour outline = headless::canvasPixel(mapCanvas, 8 * 2, 8 * 3 + 7);
    EXPECT_EQ(outline, paper ^ 0xFFFFFFu);
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 8 * 2 + 3, 8 * 3 + 3), inside);
    EXPECT_GT(headless::timerInterval(), 0);
    headless::tickTimer();
    run();
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 8 * 2, 8 * 3 + 7), paper);
    headless::tickTimer();
    run();
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 8 * 2, 8 * 3 + 7), outline);
    // Choosing the command again leaves typing: the pixel gets its colour back and the timer
    // stops, so no later tick can draw the cursor.
    choose(command::typeIntoMap);
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 8 * 2, 8 * 3 + 7), paper);
    EXPECT_EQ(headless::timerInterval(), 0);
}

TEST_F(ViewTest, ThePositionLineNamesTheCellUnderThePointerAndGrowsTheWindow) {
    choose(command::mapZoom2);
    choose(command::showPointerPosition);
    // The position line adds 20 pixels, which the zoom does not multiply.
    EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 2 * 192 + 20);
    headless::movePointer(mapCanvas, 2 * (8 * 5 + 1), 2 * (8 * 1 + 1));
    run();
    EXPECT_EQ(headless::widgetText(positionLabel), "Column 5, row 1: code 6 \"F\"");
    choose(command::screenC64Hires);
    // This screen has a border of 32 pixels before the first cell, which must be taken off before
    // dividing by 8: 2 * (32 + 56) is column 7.
    headless::movePointer(mapCanvas, 2 * (32 + 8 * 7), 2 * (32 + 8 * 2));
    run();
    EXPECT_EQ(headless::widgetText(positionLabel), "Column 7, row 2: code 9 \"I\", colour 0");
    choose(command::showPointerPosition);
    // The height is 544, without the 20 of the line that was switched off.
    EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 2 * (192 + 64 + 16));
}

TEST_F(ViewTest, CharacterMapShowsTheClosedMapWindowAndPreviewTextTypesALine) {
    headless::closeWindow(mapWindow);
    run();
    ASSERT_FALSE(headless::windowShown(mapWindow));
    choose(command::showCharacterMap);
    EXPECT_TRUE(headless::windowShown(mapWindow));
    // The answer is set before the command because the dialog asks while the command runs.
    headless::answerInputDialog("HI!");
    choose(command::previewText);
    EXPECT_EQ(row(0, 0, 3), (std::vector<int>{8, 9, 33}));
    // Stands for a cancelled dialog. It must leave no step of undo, so the undo that follows takes
    // back the typed HI! and the cells show 0, 1, 2 again.
    headless::answerInputDialog(std::nullopt);
    choose(command::previewText);
    choose(command::undo);
    EXPECT_EQ(row(0, 0, 3), (std::vector<int>{0, 1, 2}));
}

// Does not use the fixture, since the map window has to be set to fail before the program starts.
TEST(ViewStartTest, AtTheStartNothingOfTheViewMenuIsChosenAndCharacterMapIsGreyedWithoutAMapWindow) {
    headless::reset();
    headless::failWindowOpen(mapWindow);
    EditorState state;
    // An array rather than a literal, because argv points to characters that may be written.
    char name[] = "tessery";
    char* argv[] = {name, nullptr};
    try {
        startUp(state, 1, argv);
    } catch (const headless::ScriptExhausted&) {
    }
    headless::clearMessages();
    EXPECT_FALSE(headless::itemEnabled(command::showCharacterMap));
    EXPECT_FALSE(headless::itemChecked(command::typeIntoMap));
    EXPECT_FALSE(headless::itemChecked(command::showRangeInGrid));
    EXPECT_FALSE(headless::itemChecked(command::showPointerPosition));
    EXPECT_TRUE(headless::itemChecked(command::mapZoom1));
}

}  // namespace

namespace {

// Must equal the colour in which the program draws the frame.
constexpr Colour rangeFrame = rgb(255, 200, 0);

Colour gridPixel(int x, int y) { return headless::canvasPixel(gridCanvas, x, y); }

TEST_F(ViewTest, ShiftClickSetsTheRangeAndShowRangeFramesItsGlyphsBesideTheCursor) {
    selectCode(17);
    headless::holdShift(true);
    // The grid has 16 glyphs in a row, each 16 pixels wide and high, so (37, 37) is column 2, row
    // 2: glyph 2 * 16 + 2 = 34. The range runs from the current 17 to 34, and the current glyph
    // stays.
    headless::click(gridCanvas, tk::leftButton, 16 * 2 + 5, 16 * 2 + 5);  // glyph 34
    headless::holdShift(false);
    run();
    EXPECT_EQ(state.currentCode, 17);
    EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), 17);
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 34);
    EXPECT_TRUE(tk::isChecked(rangeCheck));
    // Not shown until "Show range" is ticked.
    EXPECT_NE(gridPixel(16, 16), rangeFrame);
    choose(command::showRangeInGrid);
    EXPECT_TRUE(headless::itemChecked(command::showRangeInGrid));
    struct Dot {
        int x;
        int y;
        bool framed;
    };
    // The range covers columns 1 to 15 of row 1 and columns 0 to 2 of row 2. A cell's edge is
    // framed only where the neighbour on that side lies outside, so the frame follows the stepped
    // outline and does not box each glyph.
    const Dot dots[] = {
        {16, 16, true},                         // glyph 17's corner, left and top outside the range
        {16 + 1, 16, false},                    // the cursor's dot beside it
        {16 * 4, 16, true},                     // glyph 20's top edge: 4 lies outside
        {16 * 4 + 2, 16 + 15 + 1, false},       // into glyph 36, outside
        {16 * 9 + 15, 16 * 1 + 15 + 1, false},  // glyph 41 is outside; 25's bottom edge is not on it
        {16 * 9 + 2, 16 + 8, false},            // inside glyph 25
        {16 * 2 + 1, 16 * 2 + 15, true},        // glyph 34's bottom edge
        {16 * 2 + 15, 16 * 2 + 3, true},        // and its right edge, 35 outside
    };
    for (const Dot& dot : dots) {
        SCOPED_TRACE(std::to_string(dot.x) + "," + std::to_string(dot.y));
        EXPECT_EQ(gridPixel(dot.x, dot.y) == rangeFrame, dot.framed);
    }
    // A change of glyphs in the range redraws their cells with the frame.
    choose(command::invert);
    EXPECT_EQ(gridPixel(16 * 2 + 1, 16 * 2 + 15), rangeFrame);
    // Unticking the range removes the frame although "Show range" is still ticked.
    headless::clickButton(rangeCheck);
    run();
    EXPECT_NE(gridPixel(16, 16), rangeFrame);
}

}  // namespace
