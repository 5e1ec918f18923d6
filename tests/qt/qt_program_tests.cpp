// The editor's own main window and menus built on the Qt backend: the menu
// tree as the user sees it, its command numbers, check marks and shortcuts,
// and the widget places.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <tuple>

#include "editor/command_ids.h"
#include "editor/commands.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "editor/main_window.h"
#include "editor/menus.h"
#include "editor/view_commands.h"
#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

// Builds the real editor once, in initTestCase, and then checks its menus, shortcuts, map window
// and widget places through Qt. This state and the windows live on through the whole run, so what
// one test changes the next one finds; Qt Test runs the tests in the order they are declared. Some
// tests carry a command out with dispatchMenuCommand. Others take the raised events from the queue
// and just look at them, which leaves the editor as it was.
EditorState state;

// One line per entry: sub-menus indented, "-" for a separator, "[x]" for a
// check mark, "[greyed]" for a disabled item.
void describeMenu(const QMenu* menu, int depth, QStringList& lines) {
    // Walks depth first, so the lines come out in the order in which a user reads the opened
    // menus.
    for (const QAction* action : menu->actions()) {
        const QString indent(2 * depth, QLatin1Char(' '));
        if (action->isSeparator()) {
            lines << indent + "-";
        } else if (action->menu() != nullptr) {
            // A title is written without marks, so a greyed sub-menu would not show up in the
            // lines.
            lines << indent + action->text();
            describeMenu(action->menu(), depth + 1, lines);
        } else {
            // The marks follow the whole text, tab part included, with the check mark first:
            // "Undo\tCtrl+Z [greyed]".
            lines << indent + action->text() + (action->isChecked() ? " [x]" : "") +
                         (action->isEnabled() ? "" : " [greyed]");
        }
    }
}

// The titles stand unindented and their entries start at depth 1, two spaces in. Each title must
// have a menu, because describeMenu follows the pointer without a check.
QStringList menuBarLines() {
    QStringList lines;
    for (const QAction* title : tk::qt::menuBar(mainMenu)->actions()) {
        lines << title->text();
        describeMenu(title->menu(), 1, lines);
    }
    return lines;
}

// A fresh history, shown in the menu after a command that changes nothing.
void forgetHistory() {
    // The order matters: the history restarts from the present set and map, and the command
    // dispatched after it brings the Undo and Redo items in line.
    model::startHistory(state.history, state.set, state.map);
    dispatchMenuCommand(state, command::setBeginRange);
}

}  // namespace

class QtProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the tests. The arguments imitate those of main, a writable name and a
    // closing null, with a count of 1 so that no file is named. The map window must exist from the
    // start but stay hidden until a size is chosen.
    void initTestCase() {
        char name[] = "tessery";
        char* argv[] = {name, nullptr};
        buildEditor(state, 1, argv);
        QVERIFY(qttest::showAndExpose(mainWindow));
        QVERIFY(tk::qt::windowWidget(mapWindow) != nullptr);
        QVERIFY(!tk::qt::windowWidget(mapWindow)->isVisible());
    }

    void mapWindowSizesShowItAndCloseHidesIt_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("inner");
        // A cell is 8 x 8 pixels, so the inner size is columns and rows times 8: 32 x 24 cells
        // give 256 x 192.
        QTest::addRow("ZX 32x24") << tk::numberOf(command::mapZx32x24) << QSize(256, 192);
        QTest::addRow("Atari/C64 40x24") << tk::numberOf(command::mapAtari40x24) << QSize(320, 192);
        QTest::addRow("PC 80x50") << tk::numberOf(command::mapPc80x50) << QSize(640, 400);
        QTest::addRow("USSR 64x30") << tk::numberOf(command::mapUssr64x30) << QSize(512, 240);
    }

    void mapWindowSizesShowItAndCloseHidesIt() {
        QFETCH(int, number);
        QFETCH(QSize, inner);
        // From here on this name hides the namespace command within the function.
        const tk::CommandId command{number};
        QWidget* map = tk::qt::windowWidget(mapWindow);
        // Taken before the command, to show that a new size leaves the window where it was.
        const QPoint corner = map->frameGeometry().topLeft();
        dispatchMenuCommand(state, command);
        // The window may still be hidden from the row before, and sizes and pixels are checked
        // once it is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(tk::qt::windowClient(mapWindow)->size(), inner);
        QCOMPARE(tk::qt::widget(mapCanvas)->size(), inner);
        QCOMPARE(map->minimumSize(), map->maximumSize());  // the user cannot resize it
        QVERIFY(!(map->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(map->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(map->frameGeometry().topLeft(), corner);
        // The map shows the start ramp: cell (1, 0) holds code 1, glyph 1 of an empty set.
        const QImage shown = tk::qt::widget(mapCanvas)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), inner);
        // Pixel 9,1 lies in column 9 / 8 = 1 and row 1 / 8 = 0, at 1,1 inside that cell. An empty
        // glyph has no ink there, so the pixel is black.
        QCOMPARE(shown.pixel(9, 1), QColor(0, 0, 0).rgb());
        // A close request only hides it.
        qttest::takeQueued();
        map->close();
        // The close request reaches the editor as a queued event, so the window is hidden only
        // after the event has been dispatched. Emptying the queue before the close keeps older
        // events out of this loop.
        for (const auto& seen : qttest::takeQueued()) dispatchEvent(state, seen.event);
        QVERIFY(!map->isVisible());
        QVERIFY(tk::qt::windowWidget(mapWindow) != nullptr);
    }

    // Every move of a stroke over the editor is handled and painted: after
    // each one the screen shows the new ink square.
    void everyStrokeMoveIsPainted() {
        // Shows the largest of the four map sizes beside the editor. The main window is activated
        // afterwards, since it is the one that receives the stroke.
        dispatchMenuCommand(state, command::mapPc80x50);
        QVERIFY(qttest::activate(mainWindow));
        QWidget* editor = tk::qt::widget(editorCanvas);
        QWindow* window = qttest::handleOf(mainWindow);
        // Plays the part of the program's event loop. The count is tested before each waitEvent,
        // which would block on an empty queue, and again after each dispatch, which may queue
        // more. processEvents then lets Qt do the painting that has become due.
        const auto handleQueued = [] {
            while (tk::qt::queuedEventCount() > 0) dispatchEvent(state, tk::waitEvent());
            QCoreApplication::processEvents();
        };
        handleQueued();
        // The 128 x 128 editor shows 8 x 8 squares of 16 pixels, so 8,8 is the middle of the first
        // one.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, qttest::inWindow(editor, {8, 8}));
        handleQueued();
        // Starts at 1 because the press was on square 0, and covers the top three rows. Cell 10,
        // for example, is column 2, row 1: the pointer goes to 40,24 and the mask is 0x80 >> 2 =
        // 0x20.
        for (int cell = 1; cell < 24; ++cell) {
            const int column = cell % 8;
            const int row = cell / 8;
            QTest::mouseMove(window, qttest::inWindow(editor, {16 * column + 8, 16 * row + 8}));
            handleQueued();
            // The highest bit of a row is its leftmost pixel. The glyph is checked before the
            // picture, so a failure tells whether the move was lost or just not painted.
            QVERIFY2(model::glyphRow(state.set.glyphs, state.currentCode, row) & (0x80 >> column),
                     qPrintable(QString::number(cell)));
            const QImage shown = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.pixel(16 * column + 8, 16 * row + 8), QColor(255, 255, 255).rgb());
        }
        // Ends the stroke, so that the button is not still held when the next test uses the same
        // window.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, qttest::inWindow(editor, {8, 8}));
        handleQueued();
    }

    void menuTreeAsTheUserSeesIt() {
        // Undo and Redo are expected greyed, which holds only while there is no history; earlier
        // strokes would have enabled Undo.
        forgetHistory();
        // Which zooms fit depends on the map size and the screen of the run.
        const auto zoomLine = [](const char* caption, int zoom) {
            // Asks the editor's own rule, so this checks that the menu agrees with zoomAvailable,
            // not that the rule is right.
            return QString::fromUtf8(caption) + (zoomAvailable(state, zoom) ? "" : " [greyed]");
        };
        // The check marks show the modes in force at this point of the run. A test placed earlier
        // that changes the drag mode, the screen mode, the paint mode, the pen or the zoom has to
        // set it back.
        const QStringList expected = {
            "File",
            "  Open...\tCtrl+O",
            "  Save",
            "    ZX 96 chars(768bytes)",
            "    Atari 128 chars(1024bytes)",
            "    IBM 256 chars(2048bytes)",
            "    -",
            "    Character_map",
            "  Quit",
            "Char",
            "  Map",
            "    ZX 32x24",
            "    Atari/C64 40x24",
            "    PC 80x50",
            "    USSR 64x30",
            "    -",
            "    Fill map with current char",
            "  Charset",
            "    IBM PC CGA",
            "    IBM PC 866",
            "    -",
            "    ZX Spectrum",
            "    ZX80",
            "    Jupiter Ace",
            "    -",
            "    C64 CAPS",
            "    Atari XL",
            "    Microsha(USSR)",
            "  -",
            "  Drag mode:swap [x]",
            "  Drag mode:copy",
            "  -",
            "  Erase all charset",
            "  Clear character",
            "  Invert\tCtrl+I",
            "  Revert char left-right",
            "  Revert char up-down",
            "  -",
            "  Set begin range",
            "  Set end range",
            "  Copy data range to current",
            "  -",
            "  Char shift left",
            "  Char shift right",
            "  Char shift up",
            "  Char shift down",
            "Edit",
            "  Undo\tCtrl+Z [greyed]",
            "  Redo\tCtrl+Y [greyed]",
            "  -",
            "  Copy\tCtrl+C",
            "  Paste\tCtrl+V",
            "  -",
            "  Recover Work...",
            "  File History...",
            "Formats",
            "  Import...",
            "  Export...",
            "  Picture to Screen...",
            "  Find in Binary...",
            "Screen",
            "  Plain [x]",
            "  C64 hires",
            "  C64 multicolour",
            "  C64 extended background",
            "  ZX Spectrum attributes",
            "  -",
            "  40x25 (C64)",
            "  32x24 (ZX Spectrum)",
            "  -",
            "  Screen colours",
            "    Background colour...",
            "    Background 1...",
            "    Background 2...",
            "    Background 3...",
            "    Multicolour 1...",
            "    Multicolour 2...",
            "    Border colour...",
            "  Show flash",
            "  -",
            "  Paint code [x]",
            "  Paint colour",
            "  Paint both",
            "  Colour to paint...",
            "  Fill Screen with Colour",
            "  -",
            "  Set Glyph Colour",
            "  Clear Glyph Colour",
            "  -",
            "  Pen: background (1)",
            "  Pen: multicolour 1 (2)",
            "  Pen: multicolour 2 (3)",
            "  Pen: cell colour (4) [x]",
            "  -",
            "  Open Project...",
            "  Save Project...",
            "View",
            "  Map zoom x1 [x]",
            zoomLine("  x2", 2),
            zoomLine("  x3", 3),
            zoomLine("  x4", 4),
            "  -",
            "  Type into map",
            "  Show range",
            "  Show position",
            "  -",
            "  Character Map",
            "  Preview Text...",
        };
        // Compared as one list, so a missing, added or moved entry fails as well as a changed
        // caption.
        QCOMPARE(menuBarLines(), expected);
    }

    void everyItemRaisesItsCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        const std::pair<tk::CommandId, const char*> items[] = {
            {command::open, "Open...\tCtrl+O"},
            {command::quit, "Quit"},
            {command::saveCharacterMap, "Character_map"},
            {command::invert, "Invert\tCtrl+I"},
            {command::eraseCharset, "Erase all charset"},
            {command::shiftDown, "Char shift down"},
            {command::copyRangeToCurrent, "Copy data range to current"},
            {command::mapPc80x50, "PC 80x50"},
            {command::fillMap, "Fill map with current char"},
            {command::setIbmPc866, "IBM PC 866"},
            {command::setMicrosha, "Microsha(USSR)"},
            {command::setJupiterAce, "Jupiter Ace"},
            {command::importGlyphs, "Import..."},
            {command::exportGlyphs, "Export..."},
            {command::pictureToScreen, "Picture to Screen..."},
            {command::findInBinary, "Find in Binary..."},
            {command::recoverWork, "Recover Work..."},
            {command::fileHistory, "File History..."},
        };
        for (const auto& [command, caption] : items) {
            // The row is named after the command number, so a failure says at once which item it
            // was.
            QTest::addRow("%d", tk::numberOf(command)) << tk::numberOf(command) << QString(caption);
        }
    }

    // Triggers the item and expects one Menu event with the same number.
    void everyItemRaisesItsCommand() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        QAction* action = tk::qt::menuAction(mainMenu, tk::CommandId{command});
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), caption);
        qttest::takeQueued();
        action->trigger();
        // The event is taken but not dispatched, so rows such as Quit or "Erase all charset" do
        // not act on the editor that later tests use.
        const auto seen = qttest::takeQueued();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].event.kind, tk::EventKind::Menu);
        QCOMPARE(qttest::handleNumber(seen[0].event), command);
    }

    // Goes from the command table to the menu, the other way round from the tree test: a command
    // in the table without an item in the bar fails here.
    void everyCommandHasOneItem() {
        for (const MenuEntry& entry : commandTable()) {
            // Entries of other kinds are passed over, as they have no item to look up.
            if (entry.kind != MenuEntryKind::Item) continue;
            const tk::CommandId command = entry.command.id;
            QVERIFY2(tk::qt::menuAction(mainMenu, command) != nullptr,
                     qPrintable(QString::number(tk::numberOf(command))));
        }
        // A number kept for commands to come has no item.
        QCOMPARE(tk::qt::menuAction(mainMenu, tk::CommandId{79}), nullptr);
    }

    void popupHoldsTheRangeCommands() {
        QStringList lines;
        // Depth 0, so the lines carry no indent.
        describeMenu(tk::qt::popupMenu(rangePopup), 0, lines);
        QCOMPARE(lines, (QStringList{"Set begin range", "Set end range", "Copy data range to current"}));
    }

    // Choosing one mode must clear the mark of the other. The test ends on swap, the mode the menu
    // tree was checked with.
    void dragModeMarksMoveTogether() {
        dispatchMenuCommand(state, command::dragModeCopy);
        QVERIFY(!tk::qt::menuAction(mainMenu, command::dragModeSwap)->isChecked());
        QVERIFY(tk::qt::menuAction(mainMenu, command::dragModeCopy)->isChecked());
        dispatchMenuCommand(state, command::dragModeSwap);
        QVERIFY(tk::qt::menuAction(mainMenu, command::dragModeSwap)->isChecked());
        QVERIFY(!tk::qt::menuAction(mainMenu, command::dragModeCopy)->isChecked());
    }

    void shortcutsRaiseInvertAndOpen() {
        QVERIFY(qttest::activate(mainWindow));
        qttest::takeQueued();
        QWidget* grid = tk::qt::widget(gridCanvas);
        // The grid gets the focus because the data field keeps some of the Ctrl keys for itself.
        tk::setFocus(gridCanvas);
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        QStringList commands;
        for (const auto& seen : qttest::takeQueued()) {
            // Key presses can queue events of other kinds too, so only the Menu ones are kept.
            // They are not dispatched: nothing is inverted and no file dialog opens.
            if (seen.event.kind == tk::EventKind::Menu) commands << QString::number(qttest::handleNumber(seen.event));
        }
        QCOMPARE(commands, (QStringList{"6", "0"}));
    }

    // Each key twice: on the grid, where the window's shortcuts raise their
    // commands, then in the data field, which keeps its own editing keys.
    void editShortcutsYieldToTheDataField() {
        QVERIFY(qttest::activate(mainWindow));
        const QList<QKeyCombination> keys = {QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
                                             QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                                             QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z),
                                             QKeyCombination(Qt::ControlModifier, Qt::Key_C),
                                             QKeyCombination(Qt::ControlModifier, Qt::Key_V),
                                             QKeyCombination(Qt::ControlModifier, Qt::Key_I)};
        const std::pair<tk::WidgetId, QStringList> cases[] = {{gridCanvas, {"33", "34", "34", "35", "36", "6"}},
                                                              {dataField, {"6"}}};
        for (const auto& [focus, expected] : cases) {
            tk::setFocus(focus);
            // The focus may arrive a little later, so this keeps handling events until it does or
            // the time runs out. Keys sent earlier could be judged by the wrong widget.
            QTRY_COMPARE(QApplication::focusWidget(), tk::qt::widget(focus));
            qttest::takeQueued();
            for (const QKeyCombination key : keys) {
                QTest::keyClick(tk::qt::widget(focus), key.key(), key.keyboardModifiers());
            }
            QStringList commands;
            for (const auto& seen : qttest::takeQueued()) {
                if (seen.event.kind == tk::EventKind::Menu) {
                    commands << QString::number(qttest::handleNumber(seen.event));
                }
            }
            QCOMPARE(commands, expected);
        }
        // Gives the focus back to the grid, since the tests after this one use the same window.
        tk::setFocus(gridCanvas);
    }

    void undoAndRedoAreGreyedWhenThereIsNothingToTakeBack() {
        QAction* undo = tk::qt::menuAction(mainMenu, command::undo);
        QAction* redo = tk::qt::menuAction(mainMenu, command::redo);
        forgetHistory();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        // Each step gives the command and whether Undo and Redo must be enabled after it. The
        // history is fresh, so the one invert is all there is to take back: a single undo greys
        // Undo and enables Redo. The last undo leaves the glyphs as they were found.
        const std::tuple<tk::CommandId, bool, bool> steps[] = {{command::invert, true, false},
                                                               {command::undo, false, true},
                                                               {command::redo, true, false},
                                                               {command::undo, false, true}};
        for (const auto& [command, canUndo, canRedo] : steps) {
            dispatchMenuCommand(state, command);
            QCOMPARE(undo->isEnabled(), canUndo);
            QCOMPARE(redo->isEnabled(), canRedo);
        }
    }

    void widgetsSitAtTheirPlaces() {
        // Left, top, width and height within the client area. The four buttons of 32 fill the 128
        // pixels under the editor, from 262 to 390, and the data field follows at 128 + 20 = 148.
        const std::pair<tk::WidgetId, QRect> places[] = {
            {gridCanvas, {0, 0, 260, 260}},         {editorCanvas, {262, 0, 128, 128}},
            {shiftLeftButton, {262, 128, 32, 20}},  {shiftUpButton, {294, 128, 32, 20}},
            {shiftDownButton, {326, 128, 32, 20}},  {shiftRightButton, {358, 128, 32, 20}},
            {dataField, {262, 148, 128, 40}},       {rangeBeginLabel, {20, 260, 255, 20}},
            {rangeBeginSlider, {20, 280, 255, 30}}, {rangeEndLabel, {20, 310, 255, 20}},
            {rangeEndSlider, {20, 330, 255, 30}},   {rangeCheck, {0, 310, 20, 20}},
        };
        for (const auto& [number, place] : places) {
            QWidget* widget = tk::qt::widget(number);
            QVERIFY(widget != nullptr);
            // The geometry of a widget is relative to its parent, so the places mean what they say
            // only if the parent is the client area.
            QCOMPARE(widget->parentWidget(), tk::qt::windowClient(mainWindow));
            QCOMPARE(widget->geometry(), place);
        }
        QCOMPARE(tk::qt::windowClient(mainWindow)->size(), QSize(640, 480));
        // A click on the grid gives it the keyboard, while a click in the editor leaves the focus
        // where it was.
        QCOMPARE(tk::qt::widget(gridCanvas)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(tk::qt::widget(editorCanvas)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(tk::qt::widget(rangeCheck)->toolTip(), QString("Enable range"));
        QCOMPARE(tk::qt::widget(shiftUpButton)->toolTip(), QString("shift up"));
        QCOMPARE(tk::qt::widget(dataField)->toolTip(), QString("Data for char"));
    }
};

TK_QT_TEST_MAIN(QtProgramTest)
#include "qt_program_tests.moc"
