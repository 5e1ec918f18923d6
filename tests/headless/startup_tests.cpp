/*
 * Checks what the program looks like once started, how it copes when a window or menu can't be
 * made, and how it ends. Tests call start() and then compare the program's state and the headless
 * toolkit's record of windows, widgets and menus with fixed values. A failure has to be armed
 * before start(), because that is when windows and menus are created. Input sent afterwards takes
 * effect through run(), and an ended program shows in ended and exitCode.
 */
#include <numeric>

#include "editor/command_ids.h"
#include "editor/commands.h"
#include "editor/handles.h"
#include "program_harness.h"

using headless::Message;

namespace {

bool allZero(const model::GlyphBytes& glyphs) {
    return std::all_of(glyphs.begin(), glyphs.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

TEST_F(ProgramTest, StartUpShowsTheEmptyEditor) {
    start();
    // If the program has already ended, the checks below would say nothing useful, so the test
    // stops here.
    ASSERT_FALSE(ended);
    EXPECT_TRUE(allZero(state.set.glyphs));
    EXPECT_EQ(state.currentCode, 0);
    EXPECT_EQ(state.cursorColumn, 0);
    EXPECT_EQ(state.cursorRow, 0);
    EXPECT_EQ(state.set.ink, rgb(255, 255, 255));
    EXPECT_EQ(state.set.paper, rgb(0, 0, 0));
    EXPECT_FALSE(state.drag.active);
    EXPECT_EQ(state.lastDirectory, "/");
    EXPECT_TRUE(state.mapWindowAvailable);
    // The map window is created at start-up but stays hidden, so both its existence and its not
    // being shown are checked.
    EXPECT_TRUE(headless::windowExists(mapWindow));
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_EQ(state.map.columns, 40);
    EXPECT_EQ(state.map.rows, 24);

    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a");
    EXPECT_TRUE(headless::windowShown(mainWindow));
    const Box inner = headless::windowInnerBox(mainWindow);
    EXPECT_EQ(inner.width, 640);
    EXPECT_EQ(inner.height, 480);
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
    EXPECT_EQ(headless::widgetText(rangeBeginLabel), "Begin range:0");
    EXPECT_EQ(headless::widgetText(rangeEndLabel), "End range:0");
    EXPECT_EQ(headless::focusWidget(), gridCanvas);
    EXPECT_TRUE(headless::acceptsDrop(gridCanvas));
    EXPECT_FALSE(headless::acceptsDrop(editorCanvas));
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(ProgramTest, WidgetsHaveTheirPlacesTextsAndTooltips) {
    start();
    struct Expected {
        tk::WidgetId widget;
        Box box;
        const char* text;
        const char* tooltip;
    };
    // The places fit together: four shift buttons of 32 fill the 128 pixels under the editor
    // canvas, from 262 to 390, and the data field starts at 148, where the buttons end (128 + 20).
    const Expected widgets[] = {
        {gridCanvas, {0, 0, 260, 260}, "", ""},
        {editorCanvas, {262, 0, 128, 128}, "", ""},
        {shiftLeftButton, {262, 128, 32, 20}, "<", "shift left"},
        {shiftUpButton, {294, 128, 32, 20}, "^", "shift up"},
        {shiftDownButton, {326, 128, 32, 20}, "v", "shift down"},
        {shiftRightButton, {358, 128, 32, 20}, ">", "shift right"},
        {dataField, {262, 148, 128, 40}, "0,0,0,0,0,0,0,0", "Data for char"},
        {rangeBeginLabel, {20, 260, 255, 20}, "Begin range:0", ""},
        {rangeBeginSlider, {20, 280, 255, 30}, "", ""},
        {rangeEndLabel, {20, 310, 255, 20}, "End range:0", ""},
        {rangeEndSlider, {20, 330, 255, 30}, "", ""},
        {rangeCheck, {0, 310, 20, 20}, "", "Enable range"},
    };
    for (const Expected& e : widgets) {
        SCOPED_TRACE(e.widget);
        // The queries below need an existing widget, so a missing one stops the test here; the
        // trace names its id.
        ASSERT_TRUE(headless::widgetExists(e.widget));
        EXPECT_EQ(headless::widgetWindow(e.widget), mainWindow);
        const Box box = headless::widgetBox(e.widget);
        EXPECT_EQ(box.left, e.box.left);
        EXPECT_EQ(box.top, e.box.top);
        EXPECT_EQ(box.width, e.box.width);
        EXPECT_EQ(box.height, e.box.height);
        EXPECT_EQ(headless::widgetText(e.widget), e.text);
        EXPECT_EQ(headless::widgetTooltip(e.widget), e.tooltip);
    }
    // The grid picture is 16 cells of 16 pixels, 256 in all, inside a widget of 260 that also
    // holds the border. The editor's picture is as wide as its widget.
    EXPECT_EQ(headless::canvasRaster(gridCanvas)->width, 256);
    EXPECT_EQ(headless::canvasRaster(editorCanvas)->width, 128);
}

TEST_F(ProgramTest, MenusHoldEveryCommandOnceWithTheSwapMarkAndShortcuts) {
    start();
    std::vector<int> seen;
    int depth = 0;
    for (const MenuEntry& entry : commandTable()) {
        // Begin and End must nest like brackets. The assertion in the loop catches an End without
        // its Begin, and the check for 0 after the loop catches a Begin that is never closed.
        if (entry.kind == MenuEntryKind::Begin) ++depth;
        if (entry.kind == MenuEntryKind::End) --depth;
        ASSERT_GE(depth, 0);
        // Only items are collected and looked up in the menu; other kinds of entry count for the
        // nesting alone.
        if (entry.kind != MenuEntryKind::Item) continue;
        seen.push_back(tk::numberOf(entry.command.id));
        EXPECT_TRUE(headless::menuHasItem(mainMenu, entry.command.id));
        EXPECT_EQ(headless::menuItemCaption(entry.command.id), menuCaption(entry.command));
        EXPECT_NE(entry.command.handler, nullptr);
    }
    EXPECT_EQ(depth, 0);
    // Every number once: the menu bar holds every command, 0 to 32, those of
    // "Edit" and those of "Formats" (61 among them), those of "Screen", 41 to
    // 59 and 80 to 88, and those of "View", 70 to 78.
    std::sort(seen.begin(), seen.end());
    // The numbers 0 to 32, filled in by iota.
    std::vector<int> all(33);
    std::iota(all.begin(), all.end(), 0);
    for (tk::CommandId command :
         {command::undo, command::redo, command::copy, command::paste, command::importGlyphs, command::exportGlyphs,
          command::recoverWork, command::fileHistory, command::findInBinary}) {
        all.push_back(tk::numberOf(command));
    }
    for (int screen = 41; screen <= 59; ++screen) all.push_back(screen);
    for (int view = 70; view <= 78; ++view) all.push_back(view);
    for (int screen = 80; screen <= 88; ++screen) all.push_back(screen);
    all.push_back(tk::numberOf(command::pictureToScreen));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(seen, all);
    // 33 basic commands, the 9 named ones, 19 from 41 to 59, 9 from 70 to 78, 9 from 80 to 88 and
    // pictureToScreen add up to 80.
    EXPECT_EQ(seen.size(), 80u);

    EXPECT_EQ(headless::menuItemCaption(command::open), "Open...\tCtrl+O");
    EXPECT_EQ(headless::menuItemCaption(command::invert), "Invert\tCtrl+I");
    EXPECT_TRUE(headless::itemChecked(command::dragModeSwap));
    EXPECT_FALSE(headless::itemChecked(command::dragModeCopy));
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'I'), command::invert);
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'O'), command::open);
    EXPECT_EQ(headless::menuItemCaption(command::undo), "Undo\tCtrl+Z");
    EXPECT_EQ(headless::menuItemCaption(command::redo), "Redo\tCtrl+Y");
    EXPECT_EQ(headless::menuItemCaption(command::copy), "Copy\tCtrl+C");
    EXPECT_EQ(headless::menuItemCaption(command::paste), "Paste\tCtrl+V");
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'Z'), command::undo);
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'Y'), command::redo);
    // Redo answers to two shortcuts, but its caption names only Ctrl+Y.
    EXPECT_EQ(headless::shiftShortcutCommand(mainWindow, 'Z'), command::redo);
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'C'), command::copy);
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'V'), command::paste);
    // Nothing to undo or redo yet; copy and paste are always there.
    EXPECT_FALSE(headless::itemEnabled(command::undo));
    EXPECT_FALSE(headless::itemEnabled(command::redo));
    EXPECT_TRUE(headless::itemEnabled(command::copy));
    EXPECT_TRUE(headless::itemEnabled(command::paste));
    for (tk::CommandId command : {command::setBeginRange, command::setEndRange, command::copyRangeToCurrent}) {
        EXPECT_TRUE(headless::menuHasItem(rangePopup, command));
    }
    EXPECT_FALSE(headless::menuHasItem(rangePopup, command::invert));
}

TEST_F(ProgramTest, DragModeChecksStayExclusive) {
    start();
    const tk::CommandId swap = command::dragModeSwap;
    const tk::CommandId copy = command::dragModeCopy;
    // Swap is checked at the start, so the first copy is a real change. The repeated choices make
    // sure that picking the checked mode again leaves it checked instead of toggling it off.
    const tk::CommandId sequence[] = {copy, copy, swap, swap, copy, swap, copy};
    for (tk::CommandId command : sequence) {
        headless::chooseMenu(command);
        run();
        EXPECT_EQ(headless::itemChecked(swap), command == swap);
        EXPECT_EQ(headless::itemChecked(copy), command == copy);
    }
}

TEST_F(ProgramTest, MenuBarFailureIsReportedAndThePopupStillWorks) {
    // This has to come before start(), which is where the menu bar is made.
    headless::failMenuCreate(mainMenu);
    start();
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"tessery", "create menu error!"}}));
    EXPECT_FALSE(headless::menuExists(mainMenu));
    EXPECT_EQ(headless::shortcutCommand(mainWindow, 'I'), tk::noCommand);
    EXPECT_TRUE(headless::menuHasItem(rangePopup, command::setBeginRange));
    EXPECT_FALSE(ended);
}

TEST_F(ProgramTest, PopupFailureIsSilentAndRightClickOnlySelects) {
    headless::failMenuCreate(rangePopup);
    start();
    headless::click(gridCanvas, tk::rightButton, 40, 40);
    run();
    EXPECT_TRUE(headless::messages().empty());
    // Pixel (40, 40) lies in column 2 of row 2, code 34. The right click still selects the cell,
    // though no pop-up is opened.
    EXPECT_EQ(state.currentCode, 2 * 16 + 2);
    EXPECT_EQ(headless::popupMenuCount(), 0);
}

TEST_F(ProgramTest, MainWindowFailureEndsSilentlyWithZero) {
    // Without its main window the program ends within start(), so no run() is needed before the
    // checks. Unlike a failed menu bar, this gives no message.
    headless::failWindowOpen(mainWindow);
    start();
    EXPECT_TRUE(ended);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(ProgramTest, QuitPathsAllEndWithZero) {
    for (int path = 0; path < 3; ++path) {
        // The pass before has ended the program, so each one begins with a fresh toolkit. ended
        // and exitCode are set to values that the pass itself must change, or the result of the
        // last pass could satisfy the checks.
        headless::reset();
        ended = false;
        exitCode = -1;
        start();
        if (path == 0) headless::chooseMenu(command::quit);
        if (path == 1) headless::closeWindow(mainWindow);
        if (path == 2) {
            // Held Escape is the only input that could end this pass, as no command is chosen and
            // no window closed.
            headless::setEscapeDown(true);
            headless::queueNothing();
        }
        run();
        EXPECT_TRUE(ended) << path;
        EXPECT_EQ(exitCode, 0) << path;
        EXPECT_FALSE(headless::windowExists(mainWindow)) << path;
    }
}

TEST_F(ProgramTest, EscapeEndsBeforeTheEventIsHandled) {
    start();
    headless::setEscapeDown(true);
    // Handling this click would make code 34 current. Since Escape is already down when it is
    // sent, the program must end first, and the current code stays 0.
    headless::click(gridCanvas, tk::leftButton, 40, 40);
    run();
    EXPECT_TRUE(ended);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(state.currentCode, 0);
    EXPECT_FALSE(state.drag.active);
}

TEST_F(ProgramTest, ClosingAnotherWindowDoesNotQuit) {
    start();
    // Neither id is that of the main window. Both closes are sent before run(), and taking either
    // of them for a quit would set ended.
    headless::closeWindow(mapWindow);
    headless::closeWindow(tk::WindowId{7});
    run();
    EXPECT_FALSE(ended);
}
