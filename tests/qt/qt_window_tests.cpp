// Top-level windows of the Qt backend: size, frame options, position,
// menu bar growth, close requests and showing.

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

// The top widget is the whole window with its menu bar; the client is the area below the bar,
// which holds the created widgets and has the size the program asked for.
QWidget* top(tk::WindowId window) { return tk::qt::windowWidget(window); }
QWidget* client(tk::WindowId window) { return tk::qt::windowClient(window); }

}  // namespace

// Opens its windows inside each test, as the options differ; cleanup() closes them so that window
// numbers can be used again.
class WindowTests : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { tk::releaseAll(); }

    void fixedInnerSizeAndFrame_data() {
        QTest::addColumn<bool>("minimiseBox");
        QTest::newRow("caption bar with minimise box") << true;
        QTest::newRow("caption bar without minimise box") << false;
    }

    void fixedInnerSizeAndFrame() {
        QFETCH(bool, minimiseBox);
        // The three flags in braces are, in order, centred on the screen, opened hidden, and with
        // a minimise box.
        QVERIFY(tk::openWindow(tk::WindowId{0}, 10, 20, 320, 240, "Caption \xC3\xA9", {false, false, minimiseBox}));
        QCOMPARE(client(tk::WindowId{0})->geometry(), QRect(0, 0, 320, 240));
        QCOMPARE(top(tk::WindowId{0})->size(), QSize(320, 240));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(top(tk::WindowId{0})->minimumSize(), top(tk::WindowId{0})->maximumSize());
        QCOMPARE(top(tk::WindowId{0})->windowTitle(), QString::fromUtf8("Caption \xC3\xA9"));
        const Qt::WindowFlags flags = top(tk::WindowId{0})->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimiseBox);
        // The system menu is required only together with the minimise box; the other row leaves it
        // open.
        if (minimiseBox) QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    }

    void outerPositionAndResize_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("opened shown") << false;
        QTest::newRow("opened hidden, shown later") << true;
    }

    void outerPositionAndResize() {
        QFETCH(bool, hidden);
        QVERIFY(tk::openWindow(tk::WindowId{0}, 30, 40, 200, 100, "w", {false, hidden, true}));
        // Brings both rows to the same state, so that a window opened hidden must come up at the
        // position it was given back then.
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        const tk::Point opened = tk::windowOuterPosition(tk::WindowId{0});
        QCOMPARE(QPoint(opened.x, opened.y), QPoint(30, 40));
        // The position is that of the outer frame, while 120 by 90 is the size of the client area.
        tk::resizeWindow(tk::WindowId{0}, 50, 70, 120, 90);
        const tk::Point moved = tk::windowOuterPosition(tk::WindowId{0});
        QCOMPARE(QPoint(moved.x, moved.y), QPoint(50, 70));
        QCOMPARE(client(tk::WindowId{0})->size(), QSize(120, 90));
        // The size limits have to move with the resize. Left at 200 by 100 they would hold the
        // window at its old size.
        QCOMPARE(top(tk::WindowId{0})->minimumSize(), QSize(120, 90));
        QCOMPARE(top(tk::WindowId{0})->maximumSize(), QSize(120, 90));
    }

    void centredOnTheScreen() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 200, 100, "w", {true, false, true}));
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        // The available area leaves out panels and docks, so the centre can differ from that of
        // the full screen.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint offset = top(tk::WindowId{0})->frameGeometry().center() - centre;
        // Adds the distances in x and y and allows two pixels, as halving odd sizes rounds. The
        // position 0, 0 passed on opening gives way to centring.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    void hiddenOption_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }

    void hiddenOption() {
        QFETCH(bool, hidden);
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 64, 64, "w", {false, hidden, true}));
        QCOMPARE(top(tk::WindowId{1})->isVisible(), !hidden);
        // For the hidden row this hides a window that is not visible, which must leave it so.
        tk::hideWindow(tk::WindowId{1});
        QVERIFY(!top(tk::WindowId{1})->isVisible());
    }

    void menuBarGrowsTheWindow() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 300, 200, "w", {}));
        QVERIFY(tk::createMenu(tk::MenuId{0}, tk::WindowId{0}));
        tk::beginSubMenu(tk::MenuId{0}, "File");
        tk::addMenuItem(tk::MenuId{0}, tk::CommandId{1}, "Quit");
        tk::endSubMenu(tk::MenuId{0});
        // Measured once the menu has an entry, because the height depends on style and font. The
        // sizes below are reckoned from it instead of a fixed number.
        const int barHeight = tk::qt::menuBar(tk::MenuId{0})->height();
        QVERIFY(barHeight > 0);
        QCOMPARE(tk::qt::menuBar(tk::MenuId{0})->geometry(), QRect(0, 0, 300, barHeight));
        // The client moves down by the bar's height and keeps its full 300 by 200; the window
        // grows instead.
        QCOMPARE(client(tk::WindowId{0})->geometry(), QRect(0, barHeight, 300, 200));
        QCOMPARE(top(tk::WindowId{0})->size(), QSize(300, 200 + barHeight));
        // The size again means the client area: with a bar of 22 pixels, asking for 150 gives a
        // window 172 high.
        tk::resizeWindow(tk::WindowId{0}, 0, 0, 250, 150);
        QCOMPARE(client(tk::WindowId{0})->geometry(), QRect(0, barHeight, 250, 150));
        QCOMPARE(top(tk::WindowId{0})->size(), QSize(250, 150 + barHeight));
    }

    void closeRequestIsQueuedNotObeyed_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("throughPlatform");
        QTest::newRow("window 0, widget close") << 0 << false;
        QTest::newRow("window 1, widget close") << 1 << false;
        // A platform close starts at the QWindow, as when the user clicks the title bar's button;
        // the other rows start at the widget. Both must end in the same single event.
        QTest::newRow("window 1, platform close") << 1 << true;
    }

    void closeRequestIsQueuedNotObeyed() {
        QFETCH(int, number);
        QFETCH(bool, throughPlatform);
        const tk::WindowId window{number};
        QVERIFY(tk::openWindow(window, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::showAndExpose(window));
        // Clears what showing the window queued, since the comparison below takes in the whole
        // queue.
        qttest::takeQueued();
        const bool closed = throughPlatform ? qttest::handleOf(window)->close() : top(window)->close();
        // close() returns false when the window refused the close event. The program decides what
        // to do once it reads the queued request.
        QVERIFY(!closed);
        QVERIFY(top(window)->isVisible());
        QCOMPARE(qttest::describeQueued(), QStringList{QStringLiteral("CloseWindow %1").arg(number)});
    }

    void showWindowKeepsMinimised() {
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 100, 100, "w", {false, true, true}));
        top(tk::WindowId{1})->showMinimized();
        // Showing must not restore a window the user minimised. The second round checks that this
        // state also survives being hidden.
        tk::showWindow(tk::WindowId{1});
        QVERIFY(top(tk::WindowId{1})->isVisible());
        QVERIFY(top(tk::WindowId{1})->isMinimized());
        tk::hideWindow(tk::WindowId{1});
        tk::showWindow(tk::WindowId{1});
        QVERIFY(top(tk::WindowId{1})->isVisible());
        QVERIFY(top(tk::WindowId{1})->isMinimized());
    }

    void showWindowShowsAndActivates() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "main", {}));
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 100, 100, "map", {false, true, true}));
        // Window 0 is made active first, so that window 1 becoming active can only come from
        // showWindow.
        QVERIFY(qttest::activate(tk::WindowId{0}));
        tk::showWindow(tk::WindowId{1});
        // The window system grants activation later, so the test has to wait for it before asking
        // which window is active.
        QVERIFY(QTest::qWaitForWindowActive(top(tk::WindowId{1})));
        QVERIFY(!top(tk::WindowId{1})->isMinimized());
        QCOMPARE(QApplication::activeWindow(), top(tk::WindowId{1}));
    }

    // Each widget goes into the window it names, whichever opened last.
    void windowsAreIndependentAndTakeTheNewWidgets() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "main", {}));
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 100, 100, "map", {false, true, true}));
        // Window 1 was opened last, yet this label must go into window 0.
        QVERIFY(tk::createLabel(tk::WindowId{0}, tk::WidgetId{7}, {0, 0, 50, 20}, "in main"));
        QVERIFY(tk::createLabel(tk::WindowId{1}, tk::WidgetId{8}, {0, 0, 50, 20}, "in map"));
        // Without a parent the second window does not hide or close along with the first.
        QCOMPARE(top(tk::WindowId{1})->parentWidget(), nullptr);
        // Widgets are children of the client, not of the top widget, so they move down together
        // when a menu bar appears.
        QCOMPARE(tk::qt::widget(tk::WidgetId{7})->parentWidget(), client(tk::WindowId{0}));
        QCOMPARE(tk::qt::widget(tk::WidgetId{8})->parentWidget(), client(tk::WindowId{1}));
        tk::setWindowCaption(tk::WindowId{1}, "Character map");
        QCOMPARE(top(tk::WindowId{1})->windowTitle(), QStringLiteral("Character map"));
    }

    void noWindowNoWidgets() {
        // cleanup() has closed every window by now, so there is none for a label or a canvas to go
        // into, and creating them reports false.
        QVERIFY(!tk::createLabel(tk::WindowId{0}, tk::WidgetId{7}, {0, 0, 50, 20}, "x"));
        QVERIFY(!tk::createCanvas(tk::WindowId{0}, tk::WidgetId{0}, {0, 0, 50, 20}, {}));
        // A window without width is refused.
        QVERIFY(!tk::openWindow(tk::WindowId{0}, 0, 0, 0, 100, "empty", {}));
    }
};

TK_QT_TEST_MAIN(WindowTests)
#include "qt_window_tests.moc"
