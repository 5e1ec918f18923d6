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

QWidget* top(int window) { return tk::qt::windowWidget(window); }
QWidget* client(int window) { return tk::qt::windowClient(window); }

}  // namespace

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
        QVERIFY(tk::openWindow(0, 10, 20, 320, 240, "Caption \xC3\xA9", {false, false, minimiseBox}));
        QCOMPARE(client(0)->geometry(), QRect(0, 0, 320, 240));
        QCOMPARE(top(0)->size(), QSize(320, 240));
        QCOMPARE(top(0)->minimumSize(), top(0)->maximumSize());
        QCOMPARE(top(0)->windowTitle(), QString::fromUtf8("Caption \xC3\xA9"));
        const Qt::WindowFlags flags = top(0)->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimiseBox);
        if (minimiseBox) QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    }

    void outerPositionAndResize_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("opened shown") << false;
        QTest::newRow("opened hidden, shown later") << true;
    }

    void outerPositionAndResize() {
        QFETCH(bool, hidden);
        QVERIFY(tk::openWindow(0, 30, 40, 200, 100, "w", {false, hidden, true}));
        QVERIFY(qttest::showAndExpose(0));
        const tk::Point opened = tk::windowOuterPosition(0);
        QCOMPARE(QPoint(opened.x, opened.y), QPoint(30, 40));
        tk::resizeWindow(0, 50, 70, 120, 90);
        const tk::Point moved = tk::windowOuterPosition(0);
        QCOMPARE(QPoint(moved.x, moved.y), QPoint(50, 70));
        QCOMPARE(client(0)->size(), QSize(120, 90));
        QCOMPARE(top(0)->minimumSize(), QSize(120, 90));
        QCOMPARE(top(0)->maximumSize(), QSize(120, 90));
    }

    void centredOnTheScreen() {
        QVERIFY(tk::openWindow(0, 0, 0, 200, 100, "w", {true, false, true}));
        QVERIFY(qttest::showAndExpose(0));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint offset = top(0)->frameGeometry().center() - centre;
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
        QVERIFY(tk::openWindow(1, 0, 0, 64, 64, "w", {false, hidden, true}));
        QCOMPARE(top(1)->isVisible(), !hidden);
        tk::hideWindow(1);
        QVERIFY(!top(1)->isVisible());
    }

    void menuBarGrowsTheWindow() {
        QVERIFY(tk::openWindow(0, 0, 0, 300, 200, "w", {}));
        QVERIFY(tk::createMenu(0, 0));
        tk::beginSubMenu(0, "File");
        tk::addMenuItem(0, 1, "Quit");
        tk::endSubMenu(0);
        const int barHeight = tk::qt::menuBar(0)->height();
        QVERIFY(barHeight > 0);
        QCOMPARE(tk::qt::menuBar(0)->geometry(), QRect(0, 0, 300, barHeight));
        QCOMPARE(client(0)->geometry(), QRect(0, barHeight, 300, 200));
        QCOMPARE(top(0)->size(), QSize(300, 200 + barHeight));
        tk::resizeWindow(0, 0, 0, 250, 150);
        QCOMPARE(client(0)->geometry(), QRect(0, barHeight, 250, 150));
        QCOMPARE(top(0)->size(), QSize(250, 150 + barHeight));
    }

    void closeRequestIsQueuedNotObeyed_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("throughPlatform");
        QTest::newRow("window 0, widget close") << 0 << false;
        QTest::newRow("window 1, widget close") << 1 << false;
        QTest::newRow("window 1, platform close") << 1 << true;
    }

    void closeRequestIsQueuedNotObeyed() {
        QFETCH(int, window);
        QFETCH(bool, throughPlatform);
        QVERIFY(tk::openWindow(window, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::showAndExpose(window));
        qttest::takeQueued();
        const bool closed = throughPlatform ? qttest::handleOf(window)->close() : top(window)->close();
        QVERIFY(!closed);
        QVERIFY(top(window)->isVisible());
        QCOMPARE(qttest::describeQueued(), QStringList{QStringLiteral("CloseWindow %1").arg(window)});
    }

    void showWindowKeepsMinimised() {
        QVERIFY(tk::openWindow(1, 0, 0, 100, 100, "w", {false, true, true}));
        top(1)->showMinimized();
        tk::showWindow(1);
        QVERIFY(top(1)->isVisible());
        QVERIFY(top(1)->isMinimized());
        tk::hideWindow(1);
        tk::showWindow(1);
        QVERIFY(top(1)->isVisible());
        QVERIFY(top(1)->isMinimized());
    }

    void showWindowShowsAndActivates() {
        QVERIFY(tk::openWindow(0, 0, 0, 100, 100, "main", {}));
        QVERIFY(tk::openWindow(1, 0, 0, 100, 100, "map", {false, true, true}));
        QVERIFY(qttest::activate(0));
        tk::showWindow(1);
        QVERIFY(QTest::qWaitForWindowActive(top(1)));
        QVERIFY(!top(1)->isMinimized());
        QCOMPARE(QApplication::activeWindow(), top(1));
    }

    void windowsAreIndependentAndTakeTheNewWidgets() {
        QVERIFY(tk::openWindow(0, 0, 0, 100, 100, "main", {}));
        QVERIFY(tk::createLabel(7, {0, 0, 50, 20}, "in main"));
        QVERIFY(tk::openWindow(1, 0, 0, 100, 100, "map", {false, true, true}));
        QVERIFY(tk::createLabel(8, {0, 0, 50, 20}, "in map"));
        QCOMPARE(top(1)->parentWidget(), nullptr);
        QCOMPARE(tk::qt::widget(7)->parentWidget(), client(0));
        QCOMPARE(tk::qt::widget(8)->parentWidget(), client(1));
        tk::setWindowCaption(1, "Character map");
        QCOMPARE(top(1)->windowTitle(), QStringLiteral("Character map"));
    }

    void noWindowNoWidgets() {
        QVERIFY(!tk::createLabel(7, {0, 0, 50, 20}, "x"));
        QVERIFY(!tk::createCanvas(0, {0, 0, 50, 20}, {}));
        QVERIFY(!tk::openWindow(0, 0, 0, 0, 100, "empty", {}));
    }
};

TK_QT_TEST_MAIN(WindowTests)
#include "qt_window_tests.moc"
