// Menu bars, pop-up menus and window shortcuts of the Qt backend.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

// Builds one window with a menu bar and a pop-up that belongs to no window, then checks them from
// two sides: the QAction tree Qt holds and the events the toolkit queues. init makes the menus
// afresh before every test and data row, and cleanup releases them afterwards, so marks, greying
// and shortcuts do not leak between tests. Choices are made by triggering a QAction or by sending
// keys. describeQueued then empties the queue into texts such as "Menu 15", so a second call
// reports just what came since the first.
constexpr tk::MenuId mainMenu{0};
constexpr tk::MenuId popup{2};

// Writes a separator as "-", so that one list comparison checks the texts, the order and the
// separators of a whole menu level. The text is taken raw, including a tab and what follows it.
QStringList textsOf(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Looks at one level only and stops at the first exact match. A null result means that no entry
// has the title or that the entry opens no sub-menu, so callers must check it before use.
QMenu* subMenuOf(const QList<QAction*>& actions, const QString& title) {
    for (QAction* action : actions) {
        if (action->text() == title) return action->menu();
    }
    return nullptr;
}

// beginSubMenu and endSubMenu pair up like brackets, and an item goes into the innermost sub-menu
// still open. "Character_map" thus lands in File > Save, while "Quit", added after the first
// endSubMenu, is back in File.
void buildMainMenu() {
    tk::beginSubMenu(mainMenu, "File");
    tk::addMenuItem(mainMenu, tk::CommandId{0}, "Open...\tCtrl+O");
    tk::beginSubMenu(mainMenu, "Save");
    tk::addMenuItem(mainMenu, tk::CommandId{2}, "ZX 96 chars(768bytes)");
    tk::addMenuSeparator(mainMenu);
    tk::addMenuItem(mainMenu, tk::CommandId{5}, "Character_map");
    tk::endSubMenu(mainMenu);
    tk::addMenuItem(mainMenu, tk::CommandId{1}, "Quit");
    tk::endSubMenu(mainMenu);
    tk::beginSubMenu(mainMenu, "Char");
    tk::addMenuItem(mainMenu, tk::CommandId{17}, "Drag mode:swap");
    tk::addMenuItem(mainMenu, tk::CommandId{18}, "Drag mode:copy");
    tk::addMenuItem(mainMenu, tk::CommandId{15}, "Set begin range");
    tk::endSubMenu(mainMenu);
}

// Command 15 is in the main menu as well; choosingQueuesTheCommand needs it in both to show that
// items are looked up per menu.
void buildPopup() {
    tk::addMenuItem(popup, tk::CommandId{15}, "Set begin range");
    tk::addMenuItem(popup, tk::CommandId{16}, "Set end range");
    tk::addMenuItem(popup, tk::CommandId{19}, "Copy data range to current");
}

// Answers the next pop-up menu with the given keys.
void answerPopupWith(const QList<Qt::Key>& keys) {
    // Call this before showPopupMenu: the timer fires once an event loop runs, which is while the
    // menu is up. The keys are captured by copy because this function has returned by then.
    QTimer::singleShot(0, [keys] {
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr) return;
        for (Qt::Key key : keys) QTest::keyClick(shown, key);
    });
}

}  // namespace

class MenuTests : public QObject {
    Q_OBJECT

private slots:
    // The window has to be open before the bar menu is made, since createMenu refuses a window
    // that is not there.
    void init() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 300, 200, "main", {}));
        QVERIFY(tk::createMenu(mainMenu, tk::WindowId{0}));
        QVERIFY(tk::createMenu(popup, tk::noWindow));
        buildMainMenu();
        buildPopup();
        // Drops whatever the set-up queued, so that a test compares its own events alone.
        qttest::takeQueued();
    }

    void cleanup() { tk::releaseAll(); }

    // Goes down level by level from the bar: each list must hold the direct entries of that level
    // and nothing from deeper ones, so "Save" appears in File without its items.
    void treeFollowsTheNesting() {
        const QList<QAction*> titles = tk::qt::menuBar(mainMenu)->actions();
        QCOMPARE(textsOf(titles), (QStringList{"File", "Char"}));
        QMenu* file = subMenuOf(titles, "File");
        QVERIFY(file != nullptr);
        QCOMPARE(textsOf(file->actions()), (QStringList{"Open...\tCtrl+O", "Save", "Quit"}));
        QMenu* save = subMenuOf(file->actions(), "Save");
        QVERIFY(save != nullptr);
        QCOMPARE(textsOf(save->actions()), (QStringList{"ZX 96 chars(768bytes)", "-", "Character_map"}));
        QCOMPARE(textsOf(tk::qt::popupMenu(popup)->actions()),
                 (QStringList{"Set begin range", "Set end range", "Copy data range to current"}));
    }

    // Qt shows the part after the tab as a key hint but does not bind it. The key itself has to
    // come from addShortcut; bound in both places, Qt would see one key sequence with two owners.
    void tabTextRegistersNoShortcut() {
        QCOMPARE(tk::qt::menuAction(mainMenu, tk::CommandId{0})->shortcut(), QKeySequence());
    }

    // Each row names the menu too, because a command number alone does not tell which item is
    // meant: 15 exists in the bar and in the pop-up.
    void choosingQueuesTheCommand_data() {
        QTest::addColumn<int>("menuNumber");
        QTest::addColumn<int>("command");
        QTest::newRow("menu bar item") << tk::numberOf(mainMenu) << 1;
        QTest::newRow("item in a sub-menu of a sub-menu") << tk::numberOf(mainMenu) << 5;
        QTest::newRow("command in the bar") << tk::numberOf(mainMenu) << 15;
        QTest::newRow("same command in the pop-up") << tk::numberOf(popup) << 15;
    }

    void choosingQueuesTheCommand() {
        QFETCH(int, menuNumber);
        QFETCH(int, command);
        tk::qt::menuAction(tk::MenuId{menuNumber}, tk::CommandId{command})->trigger();
        // The event carries the command and not the menu, so 15 gives "Menu 15" from either place.
        QCOMPARE(qttest::describeQueued(), QStringList{QStringLiteral("Menu %1").arg(command)});
    }

    // Qt flips a checkable action by itself when it is triggered. Here 17 starts checked and 18
    // unchecked, and both must read the same after being chosen; a mark changes only through
    // setMenuChecked.
    void checkMarksBelongToTheProgram() {
        tk::setMenuChecked(mainMenu, tk::CommandId{17}, true);
        tk::setMenuChecked(mainMenu, tk::CommandId{18}, false);
        QVERIFY(tk::menuChecked(mainMenu, tk::CommandId{17}));
        QVERIFY(!tk::menuChecked(mainMenu, tk::CommandId{18}));
        // An item that was never given a mark reads as unchecked.
        QVERIFY(!tk::menuChecked(popup, tk::CommandId{15}));
        tk::qt::menuAction(mainMenu, tk::CommandId{17})->trigger();
        tk::qt::menuAction(mainMenu, tk::CommandId{18})->trigger();
        QVERIFY(tk::menuChecked(mainMenu, tk::CommandId{17}));
        QVERIFY(!tk::menuChecked(mainMenu, tk::CommandId{18}));
        QCOMPARE(qttest::describeQueued(), (QStringList{"Menu 17", "Menu 18"}));
        tk::setMenuChecked(mainMenu, tk::CommandId{17}, false);
        tk::setMenuChecked(mainMenu, tk::CommandId{18}, true);
        QVERIFY(!tk::menuChecked(mainMenu, tk::CommandId{17}));
        QVERIFY(tk::menuChecked(mainMenu, tk::CommandId{18}));
    }

    void disabledItemsAreGreyedAndCannotBeChosen() {
        QAction* quit = tk::qt::menuAction(mainMenu, tk::CommandId{1});
        QVERIFY(tk::menuEnabled(mainMenu, tk::CommandId{1}));
        tk::setMenuEnabled(mainMenu, tk::CommandId{1}, false);
        QVERIFY(!quit->isEnabled());
        QVERIFY(!tk::menuEnabled(mainMenu, tk::CommandId{1}));
        // Triggering a disabled QAction does nothing, so the queue must stay empty; the same call
        // after enabling gives exactly one event.
        quit->trigger();
        QCOMPARE(qttest::describeQueued(), QStringList());
        tk::setMenuEnabled(mainMenu, tk::CommandId{1}, true);
        quit->trigger();
        QCOMPARE(qttest::describeQueued(), QStringList{"Menu 1"});
        // A command the menu does not hold reads as disabled.
        QVERIFY(!tk::menuEnabled(mainMenu, tk::CommandId{99}));
    }

    // Three key presses must give two commands: Ctrl+Z raises 33, Ctrl+Shift+Z raises 34, and
    // Shift+Z without Ctrl raises nothing.
    void shiftShortcutIsApartFromThePlainOne() {
        tk::addShortcut(tk::WindowId{0}, 'Z', tk::CommandId{33});
        tk::addShiftShortcut(tk::WindowId{0}, 'Z', tk::CommandId{34});
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QWindow* window = qttest::handleOf(tk::WindowId{0});
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Z, Qt::ShiftModifier);
        QCOMPARE(qttest::describeQueued(), (QStringList{"Menu 33", "Menu 34"}));
    }

    void popupChoice_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QStringList>("expected");
        // The menu opens with no item highlighted, so the first Down goes to command 15 and the
        // second to 16, which Return chooses.
        QTest::newRow("second item") << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                     << QStringList{"Menu 16"};
        QTest::newRow("closed without a choice") << QList<Qt::Key>{Qt::Key_Escape} << QStringList{};
    }

    void popupChoice() {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QStringList, expected);
        // The answer is set up first because the choice is already made when showPopupMenu
        // returns: the menu must be hidden by then and its command queued.
        answerPopupWith(keys);
        tk::showPopupMenu(popup);
        QVERIFY(!tk::qt::popupMenu(popup)->isVisible());
        QCOMPARE(qttest::describeQueued(), expected);
    }

    void menusNeedTheirWindow() {
        QVERIFY(tk::menuExists(mainMenu));
        QVERIFY(tk::menuExists(popup));
        // Window 1 is not open in this test. A refused createMenu must also leave nothing behind,
        // which the menuExists check on number 4 confirms.
        QVERIFY(!tk::createMenu(tk::MenuId{4}, tk::WindowId{1}));
        QVERIFY(!tk::createMenu(tk::MenuId{4}, tk::WindowId{-2}));
        QVERIFY(!tk::menuExists(tk::MenuId{4}));
        tk::releaseAll();
        QVERIFY(!tk::menuExists(mainMenu));
    }

    void shortcutOnlyInItsActiveWindow() {
        QVERIFY(tk::openWindow(tk::WindowId{1}, 400, 0, 100, 100, "map", {}));
        tk::addShortcut(tk::WindowId{0}, 'I', tk::CommandId{6});
        // The letter is given in lower case here and in upper case above; both must answer to Ctrl
        // with that key.
        tk::addShortcut(tk::WindowId{0}, 'o', tk::CommandId{0});
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(qttest::describeQueued(), (QStringList{"Menu 6", "Menu 0"}));
        QVERIFY(qttest::activate(tk::WindowId{1}));
        // Window 1 has no shortcuts of its own, so a command here could only come from those of
        // window 0.
        QTest::keyClick(qttest::handleOf(tk::WindowId{1}), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(qttest::describeQueued(), QStringList());
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_I, Qt::ControlModifier);
        // Without Ctrl the key is no shortcut, so the two presses give a single "Menu 6".
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_I);
        QCOMPARE(qttest::describeQueued(), QStringList{"Menu 6"});
    }
};

TK_QT_TEST_MAIN(MenuTests)
#include "qt_menu_tests.moc"
