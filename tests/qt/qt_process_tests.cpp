// Process state and the event wait of the Qt backend: arguments, current
// directory, Escape, the queue, and releasing everything.

#include <unistd.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

// Checks what the toolkit keeps for the whole process: arguments, current directory, the state of
// Escape and the event queue. Most tests open a window, feed it key, mouse, close or focus events,
// and then read escapeDown, waitEvent or the queue. The queue is emptied just before the action
// under test where leftovers from opening a window would spoil the comparison. Since the tests
// share one process, cleanup calls releaseAll after each, and the last test checks releaseAll
// itself.
class ProcessTests : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { tk::releaseAll(); }

    // Indices outside the range give an empty string instead of failing, both just past the end
    // (2) and below zero (-1).
    void argumentsAsReceivedWithoutQtOptions() {
        QCOMPARE(tk::argumentCount(), 2);
        QCOMPARE(tk::argument(0), std::string(qttest::firstArgument));
        QCOMPARE(tk::argument(1), std::string(qttest::secondArgument));
        QCOMPARE(tk::argument(2), std::string());
        QCOMPARE(tk::argument(-1), std::string());
    }

    void currentDirectoryEndsInSlash() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // With a null buffer getcwd allocates the result itself, hence the free below.
        char* before = getcwd(nullptr, 0);
        QCOMPARE(chdir(dir.path().toLocal8Bit().constData()), 0);
        const std::string inTemporary = tk::currentDirectory();
        QCOMPARE(chdir("/"), 0);
        const std::string inRoot = tk::currentDirectory();
        QCOMPARE(chdir(before), 0);
        std::free(before);
        // A failed QCOMPARE leaves the test at once, so both results are collected first and
        // compared after the old directory is back. The root already ends in a slash and must not
        // become "//".
        QCOMPARE(inTemporary, dir.path().toStdString() + "/");
        QCOMPARE(inRoot, std::string("/"));
    }

    void escapeStateFollowsTheKey() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QVERIFY(!tk::escapeDown());
        QTest::keyPress(qttest::handleOf(tk::WindowId{0}), Qt::Key_Escape);
        QVERIFY(tk::escapeDown());
        // The last argument marks the release as auto-repeat. A held key can produce such releases
        // while the finger is still down, so they must not count as letting go.
        QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(tk::qt::windowWidget(tk::WindowId{0}), &repeated);
        QVERIFY(tk::escapeDown());
        QTest::keyRelease(qttest::handleOf(tk::WindowId{0}), Qt::Key_Escape);
        QVERIFY(!tk::escapeDown());
    }

    // A busy program may handle the press and the release of a tap before
    // its wait returns: the tap still counts, once.
    void escapeTappedBeforeTheWaitReturnsCountsOnce() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QVERIFY(!tk::escapeDown());
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_Escape);
        // Reading has an effect here: the first call reports the finished tap and uses it up, so
        // the second returns false. An extra escapeDown call in between would break the test.
        QVERIFY(tk::escapeDown());
        QVERIFY(!tk::escapeDown());
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_A);
        QVERIFY(!tk::escapeDown());
    }

    // Escape pressed here and released after a switch to another program's
    // window: the release never arrives, and Escape must not stay down.
    void escapeIsForgottenWhenTheApplicationLosesTheFocus() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::activate(tk::WindowId{0}));
        QTest::keyPress(qttest::handleOf(tk::WindowId{0}), Qt::Key_Escape);
        // A state event that says "active" must leave a held Escape alone; it is the loss of the
        // focus that clears it.
        QApplicationStateChangeEvent stillActive(Qt::ApplicationActive);
        QApplication::sendEvent(qApp, &stillActive);
        QVERIFY(tk::escapeDown());
        // The platform's word that the focus went elsewhere; offscreen has no
        // other program to give it to.
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &inactive);
        QVERIFY(!tk::escapeDown());
        // Coming back does not restore the key: it counts as up until it is pressed again.
        QApplication::sendEvent(qApp, &stillActive);
        QVERIFY(!tk::escapeDown());
    }

    // Two full key clicks leave a single event of kind None, which carries no input and merely
    // makes the wait return. Keys pressed in a row therefore do not pile up in the queue.
    void keyPressWakesTheWaitOnce() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(qttest::activate(tk::WindowId{0}));
        qttest::takeQueued();
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_Escape);
        QTest::keyClick(qttest::handleOf(tk::WindowId{0}), Qt::Key_A);
        const std::vector<qttest::Seen> seen = qttest::takeQueued();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].event.kind, tk::EventKind::None);
    }

    void waitBlocksUntilAnEventArrives() {
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 100, 100, "w", {}));
        qttest::takeQueued();
        // The zero timer cannot fire before an event loop runs, so the close happens inside
        // waitEvent. The queue is emptied first, or the wait could return an older event without
        // blocking.
        QTimer::singleShot(0, [] { tk::qt::windowWidget(tk::WindowId{1})->close(); });
        const tk::Event event = tk::waitEvent();
        QCOMPARE(event.kind, tk::EventKind::CloseWindow);
        QCOMPARE(qttest::handleNumber(event), 1);
    }

    void eventsComeOutInOrderWithTheirValues() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, tk::WidgetId{0}, {0, 0, 50, 50}, {}));
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        // Parks the pointer outside the 50 x 50 canvas, so that the later move to 10,20 is an
        // entry and not a plain move.
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), {90, 90});
        qttest::takeQueued();
        // Closing puts a request in the queue and leaves the window in place, which is why the
        // mouse events after it still arrive.
        tk::qt::windowWidget(tk::WindowId{0})->close();
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), {10, 20});
        QTest::mousePress(qttest::handleOf(tk::WindowId{0}), Qt::LeftButton, {}, {10, 20});
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), {30, 40});
        QTest::mouseRelease(qttest::handleOf(tk::WindowId{0}), Qt::LeftButton, {}, {30, 40});
        // The canvas sits at 0,0, so window and canvas positions agree. The number after "b" is 1
        // while the left button is held, and a release over the canvas gives LeftButtonUp before
        // LeftClick.
        QCOMPARE(qttest::describeQueued(),
                 (QStringList{"CloseWindow 0", "Widget 0 PointerEnter 10,20 b0", "Widget 0 LeftButtonDown 10,20 b1",
                              "Widget 0 PointerMove 30,40 b1", "Widget 0 LeftButtonUp 30,40 b0",
                              "Widget 0 LeftClick 30,40 b0"}));
    }

    // A drawing still open across releaseAll ends without touching what
    // releaseAll freed.
    void releaseAllForgetsEverythingAndMayRepeat() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "w", {}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, tk::WidgetId{0}, {0, 0, 50, 50}, {}));
        QVERIFY(tk::createMenu(tk::MenuId{0}, tk::WindowId{0}));
        QVERIFY(tk::createMenu(tk::MenuId{2}, tk::noWindow));
        tk::addMenuItem(tk::MenuId{2}, tk::CommandId{15}, "Set begin range");
        QVERIFY(tk::createImage(tk::ImageId{0}, 8, 8));
        {
            // Lives to the end of the block, so its destructor runs after releaseAll has removed
            // the canvas it draws on.
            const tk::Drawing drawing(tk::WidgetId{0});
            QVERIFY(drawing.open());
            // Puts an event in the queue, without which the check for an empty queue below would
            // prove nothing.
            tk::qt::windowWidget(tk::WindowId{0})->close();
            QVERIFY(tk::qt::queuedEventCount() > 0);

            tk::releaseAll();
            QVERIFY(tk::qt::windowWidget(tk::WindowId{0}) == nullptr);
            QVERIFY(tk::qt::widget(tk::WidgetId{0}) == nullptr);
            QVERIFY(tk::qt::menuBar(tk::MenuId{0}) == nullptr);
            QVERIFY(tk::qt::popupMenu(tk::MenuId{2}) == nullptr);
            QVERIFY(tk::qt::menuAction(tk::MenuId{2}, tk::CommandId{15}) == nullptr);
            QVERIFY(tk::imageRaster(tk::ImageId{0}) == nullptr);
            QCOMPARE(tk::qt::queuedEventCount(), std::size_t{0});
            // The windows must be gone as soon as the call returns; a deferred delete would still
            // show them here.
            QCOMPARE(QApplication::topLevelWidgets().size(), 0);
        }

        // A second call finds nothing to release. After it the same numbers can be used again, and
        // a new drawing opens although the earlier one on that canvas was cut off.
        tk::releaseAll();
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 100, 100, "again", {}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, tk::WidgetId{0}, {0, 0, 50, 50}, {}));
        const tk::Drawing again(tk::WidgetId{0});
        QVERIFY(again.open());
    }
};

TK_QT_TEST_MAIN(ProcessTests)
#include "qt_process_tests.moc"
