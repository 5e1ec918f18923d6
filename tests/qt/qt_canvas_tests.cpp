// The canvas of the Qt backend: pointer and key input through the platform
// layer, what it shows, and file drop.

#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "qt_test_support.h"
#include "toolkit/backend_hooks.h"
#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_key_state.h"

namespace {

constexpr tk::WidgetId bordered{0};  // 20 x 20 outer, a 16 x 16 drawing area at (2,2)
constexpr tk::WidgetId plain{1};     // 16 x 16, no border, never takes the focus
// Holds the focus before the clicks in clickFocus, so that a canvas which leaves the focus alone
// can be told from one that takes it.
constexpr tk::WidgetId button{5};
constexpr QPoint awayFromCanvases{150, 120};  // client area, no widget there

// Counts the double-clicks that reach a widget.
class DoubleClickCounter : public QObject {
public:
    int count = 0;

protected:
    // Returning false lets the event go on to the widget, so counting doesn't change what the
    // canvas makes of it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) ++count;
        return false;
    }
};

QWidget* canvas(tk::WidgetId number) { return tk::qt::widget(number); }

// Turns a drawing-area pixel into a point of the window. The bordered canvas starts its drawing
// area 2 pixels in, so its 5,5 is 7,7 of the widget; the plain canvas needs no shift. Negative
// points are allowed and lie on the border or outside the widget.
QPoint windowPointOf(tk::WidgetId widget, QPoint drawingPoint) {
    const int offset = widget == bordered ? tk::canvasBorder : 0;
    return qttest::inWindow(canvas(widget), drawingPoint + QPoint(offset, offset));
}

// Steps such as "m5,5 p5,5 r6,6": m moves, p/r press/release the left
// button, P/R the right one, M/N the middle one; points are drawing-area
// pixels of the canvas.
QString play(tk::WidgetId widget, const QString& steps) {
    // The steps go to the window and not to the widget, so Qt itself picks the receiver and keeps
    // sending to the pressed widget while a button is held. The rows that drag out of the canvas
    // depend on this.
    QWindow* window = qttest::handleOf(tk::WindowId{0});
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = step.mid(1).split(',');
        // A malformed step ends the play with a text that names it. Callers compare the result
        // with an empty string first, so a mistyped script shows up as such and not as a wrong
        // list of events.
        if (xy.size() != 2) return "bad step " + step;
        const QPoint at = windowPointOf(widget, QPoint(xy[0].toInt(), xy[1].toInt()));
        switch (step[0].toLatin1()) {
            case 'm': QTest::mouseMove(window, at); break;
            case 'p': QTest::mousePress(window, Qt::LeftButton, {}, at); break;
            case 'r': QTest::mouseRelease(window, Qt::LeftButton, {}, at); break;
            case 'P': QTest::mousePress(window, Qt::RightButton, {}, at); break;
            case 'R': QTest::mouseRelease(window, Qt::RightButton, {}, at); break;
            case 'M': QTest::mousePress(window, Qt::MiddleButton, {}, at); break;
            case 'N': QTest::mouseRelease(window, Qt::MiddleButton, {}, at); break;
            default: return "bad step " + step;
        }
    }
    return {};
}

// Format_RGB32 gives an alpha of 0xFF for each pixel read, so the values can be compared directly
// with qRgb colours and with the pixels of a raster.
QImage shotOf(tk::WidgetId widget) { return canvas(widget)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Compares the drawing area of the widget's picture with its raster.
QString matchesRaster(tk::WidgetId widget) {
    const Raster* raster = tk::backend::canvasRaster(widget);
    const QImage shot = shotOf(widget);
    const int offset = widget == bordered ? tk::canvasBorder : 0;
    if (raster == nullptr) return "no raster";
    // The sizes must agree before the loops run, as these index the picture by the raster's size
    // plus the offset. For the bordered canvas a 16 x 16 raster needs a 20 x 20 picture.
    if (shot.width() != raster->width + 2 * offset || shot.height() != raster->height + 2 * offset) {
        return QStringLiteral("picture is %1x%2").arg(shot.width()).arg(shot.height());
    }
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            if (shot.pixel(x + offset, y + offset) != raster->at(x, y)) {
                return QStringLiteral("pixel %1,%2 differs").arg(x).arg(y);
            }
        }
    }
    return {};
}

// The key as the keyboard has it, answered in place of the X server.
bool keyboardHoldsKey = false;
// Has the signature that replaceKeyStateQuery takes and ignores the event: the answer is whatever
// sendKeySteps set last.
bool heldByKeyboard(const QKeyEvent&) { return keyboardHoldsKey; }

// Steps of one key as Qt delivers them: D and U the real press and release,
// p and r a press and release that the keyboard repeats but Qt flags as new
// (its look-ahead missed the pair), P and R ones flagged as repeats.
QString sendKeySteps(QWidget* target, Qt::Key key, const QString& steps) {
    for (const QChar step : steps) {
        if (step == ' ') continue;
        // The position in this string encodes the step: even ones are presses, the first two are
        // real, and those from 4 on carry the auto-repeat flag. So r, at 3, is a release without
        // the flag that leaves the keyboard's state as it was.
        const qsizetype index = QStringLiteral("DUprPR").indexOf(step);
        if (index < 0) return QStringLiteral("bad step ") + step;
        // The state changes before the event is sent, because the canvas may ask for it while
        // handling the event: at U the keyboard must already say that the key is up.
        if (index < 2) keyboardHoldsKey = index == 0;
        const bool press = index % 2 == 0;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), index >= 4);
        QApplication::sendEvent(target, &event);
    }
    return {};
}

// The caller owns the data and must keep it alive as long as the drag and drop events made from
// it, since these hold a bare pointer.
std::unique_ptr<QMimeData> filesData(const QStringList& urls) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& url : urls) list.append(QUrl(url));
    data->setUrls(list);
    return data;
}

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each row of those with a
// _data function, so every case starts with fresh widgets and an empty queue.
class CanvasTests : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 200, 150, "canvas tests", {}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, bordered, {10, 10, 20, 20}, {true, true}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, plain, {50, 10, 16, 16}, {false, false}));
        QVERIFY(tk::createPushButton(tk::WindowId{0}, button, {100, 10, 40, 20}, "b"));
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        // The pointer is parked off the canvases before the queue is emptied. Without this, a
        // position left by an earlier case could lie inside a canvas, and the PointerEnter that
        // the tests expect first might not come.
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), awayFromCanvases);
        qttest::takeQueued();
    }

    // Runs after a failed test too, so the widget numbers are free again for the next init.
    void cleanup() { tk::releaseAll(); }

    // Expected lines give the widget, the event, the drawing-area point and, after b, the buttons
    // held once the event has happened: 1 for the left, 2 for the right, 3 for both.
    void pointerEvents_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expected");
        const QString enter = "Widget 0 PointerEnter 5,5 b0";
        const QString down = "Widget 0 LeftButtonDown 5,5 b1";
        QTest::newRow("first move after entering, then moves")
            << "m5,5 m6,7" << QStringList{enter, "Widget 0 PointerMove 6,7 b0"};
        QTest::newRow("click inside") << "m5,5 p5,5 m6,6 r6,6"
                                      << QStringList{enter, down, "Widget 0 PointerMove 6,6 b1",
                                                     "Widget 0 LeftButtonUp 6,6 b0", "Widget 0 LeftClick 6,6 b0"};
        // The pressed canvas still gets the move and the release, with negative coordinates, so a
        // stroke can be finished; just the click is left out.
        QTest::newRow("held pointer leaves the window, released there: no click")
            << "m5,5 p5,5 m-30,-20 r-30,-20"
            << QStringList{enter, down, "Widget 0 PointerMove -30,-20 b1", "Widget 0 LeftButtonUp -30,-20 b0"};
        // Where the pointer went in between doesn't matter for the click: the place of the release
        // decides.
        QTest::newRow("held pointer comes back, released inside: click")
            << "m5,5 p5,5 m-30,-20 m8,9 r8,9"
            << QStringList{enter,
                           down,
                           "Widget 0 PointerMove -30,-20 b1",
                           "Widget 0 PointerMove 8,9 b1",
                           "Widget 0 LeftButtonUp 8,9 b0",
                           "Widget 0 LeftClick 8,9 b0"};
        // The drawing area ends at 15, and 17,17 is the last pixel of the 20 x 20 widget (2 + 17 =
        // 19). The release there counts as a click although its point lies outside the raster, so
        // a click handler must expect such coordinates.
        QTest::newRow("release on the right and bottom border still clicks")
            << "m5,5 p5,5 m17,17 r17,17"
            << QStringList{enter, down, "Widget 0 PointerMove 17,17 b1", "Widget 0 LeftButtonUp 17,17 b0",
                           "Widget 0 LeftClick 17,17 b0"};
        // The point -1,-1 is still on the widget, at its pixel 1,1, yet it gives no click: the two
        // sides of the border are treated differently.
        QTest::newRow("release on the left and top border: no click")
            << "m5,5 p5,5 m-1,-1 r-1,-1"
            << QStringList{enter, down, "Widget 0 PointerMove -1,-1 b1", "Widget 0 LeftButtonUp -1,-1 b0"};
        QTest::newRow("right click") << "m5,5 P5,5 R5,5"
                                     << QStringList{enter, "Widget 0 RightButtonDown 5,5 b2",
                                                    "Widget 0 RightButtonUp 5,5 b0", "Widget 0 RightClick 5,5 b0"};
        // The right button's release and click report b1, as the left one is still down; each
        // button makes its own click without ending the other's stroke.
        QTest::newRow("both buttons: held buttons after each change") << "m5,5 p5,5 P5,5 R5,5 r5,5"
                                                                      << QStringList{enter,
                                                                                     down,
                                                                                     "Widget 0 RightButtonDown 5,5 b3",
                                                                                     "Widget 0 RightButtonUp 5,5 b1",
                                                                                     "Widget 0 RightClick 5,5 b1",
                                                                                     "Widget 0 LeftButtonUp 5,5 b0",
                                                                                     "Widget 0 LeftClick 5,5 b0"};
    }

    // The middle button reports its press alone and has no part in the held buttons: b stays 0
    // when it is pressed by itself and 1 during a left-button stroke.
    void middleButton_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expected");
        const QString enter = "Widget 0 PointerEnter 5,5 b0";
        QTest::newRow("a press alone, its release nothing")
            << "m5,5 M5,5 N5,5" << QStringList{enter, "Widget 0 MiddleButtonDown 5,5 b0"};
        // The other buttons' stroke and click go on as without it.
        QTest::newRow("within a left-button stroke")
            << "m5,5 p5,5 M5,5 N5,5 r5,5"
            << QStringList{enter, "Widget 0 LeftButtonDown 5,5 b1", "Widget 0 MiddleButtonDown 5,5 b1",
                           "Widget 0 LeftButtonUp 5,5 b0", "Widget 0 LeftClick 5,5 b0"};
    }

    void middleButton() {
        QFETCH(QString, steps);
        QFETCH(QStringList, expected);
        QCOMPARE(play(bordered, steps), QString());
        QCOMPARE(qttest::describeQueued(), expected);
    }

    // A tick waits in the queue until taken, and no second one joins it.
    void timerQueuesOneTickAtATime() {
        tk::startTimer(5);
        // The wait is far longer than the timer's interval of 5, so several ticks fall due while
        // the first is still in the queue. Taking that one must make room for exactly one more.
        QTest::qWait(100);
        QCOMPARE(qttest::describeQueued(), QStringList{"Timer 0"});
        QTest::qWait(100);
        QCOMPARE(qttest::describeQueued(), QStringList{"Timer 0"});
        // No events are processed between the last take and the stop, so an empty queue after the
        // wait shows that no tick came later.
        tk::stopTimer();
        QTest::qWait(50);
        QCOMPARE(qttest::describeQueued(), QStringList{});
    }

    void pointerEvents() {
        QFETCH(QString, steps);
        QFETCH(QStringList, expected);
        QCOMPARE(play(bordered, steps), QString());
        QCOMPARE(qttest::describeQueued(), expected);
    }

    // Qt delivers the second press of a double-click as a different event type. The counter proves
    // that such an event really reached the canvas; the queue must then show two full rounds of
    // down, up and click, so that fast clicking loses no press.
    void doubleClickArrivesAsSecondPress() {
        DoubleClickCounter counter;
        canvas(plain)->installEventFilter(&counter);
        const QPoint at = windowPointOf(plain, {3, 4});
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), at);
        QTest::mouseDClick(qttest::handleOf(tk::WindowId{0}), Qt::LeftButton, {}, at);
        QCOMPARE(counter.count, 1);
        const QString down = "Widget 1 LeftButtonDown 3,4 b1";
        const QString up = "Widget 1 LeftButtonUp 3,4 b0";
        const QString click = "Widget 1 LeftClick 3,4 b0";
        QCOMPARE(qttest::describeQueued(),
                 (QStringList{"Widget 1 PointerEnter 3,4 b0", down, up, click, down, up, click}));
    }

    // Arrows, Insert and Delete have codes of their own, letters and digits give their character
    // code, with letters in upper case, and a key outside the mapping still reports its release,
    // with code 0.
    void keyReleaseGivesMappedCode_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("left") << int(Qt::Key_Left) << tk::keyLeft;
        QTest::newRow("up") << int(Qt::Key_Up) << tk::keyUp;
        QTest::newRow("right") << int(Qt::Key_Right) << tk::keyRight;
        QTest::newRow("down") << int(Qt::Key_Down) << tk::keyDown;
        QTest::newRow("insert") << int(Qt::Key_Insert) << tk::keyInsert;
        QTest::newRow("delete") << int(Qt::Key_Delete) << tk::keyDelete;
        QTest::newRow("letter") << int(Qt::Key_Q) << int('Q');
        QTest::newRow("digit") << int(Qt::Key_7) << int('7');
        QTest::newRow("other key") << int(Qt::Key_F5) << 0;
    }

    void keyReleaseGivesMappedCode() {
        QFETCH(int, key);
        QFETCH(int, code);
        // The key events go straight to the widget, so the test doesn't depend on the window being
        // active or on the focus.
        QTest::keyPress(canvas(bordered), Qt::Key(key));
        // This canvas was created without the flag for text, so the press queues nothing and the
        // release alone reports the key.
        QCOMPARE(qttest::describeQueued(), QStringList());
        QTest::keyRelease(canvas(bordered), Qt::Key(key));
        const std::vector<qttest::Seen> seen = qttest::takeQueued();
        // The count is checked before seen[0] is read: QCOMPARE leaves the function when it fails,
        // which keeps an empty list from being indexed.
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].event.type, tk::CanvasEvent::KeyUp);
        QCOMPARE(qttest::handleNumber(seen[0].event), tk::numberOf(bordered));
        QCOMPARE(seen[0].key, code);
    }

    // Three flagged pairs must leave the queue empty. The unflagged release that follows is
    // reported once, even though no unflagged press came before it.
    void autoRepeatGivesNothing() {
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(canvas(bordered), &press);
            QApplication::sendEvent(canvas(bordered), &release);
        }
        QCOMPARE(qttest::describeQueued(), QStringList());
        QTest::keyRelease(canvas(bordered), Qt::Key_Right);
        const std::vector<qttest::Seen> seen = qttest::takeQueued();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].key, tk::keyRight);
    }

    // In these scripts the keyboard holds the key from D to U. In "D r p r p r p r p U" the four r
    // steps look like real releases to Qt, but the key is still down at each, so just the U may
    // give a KeyUp. The last row has two such holds and expects two.
    void onlyTheRealReleaseOfAHeldKeyCounts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("keyUps");
        const QString flaggedAsNew = "D r p r p r p r p U";
        QTest::newRow("a tap") << int(Qt::Key_Right) << "D U" << QList<int>{tk::keyRight};
        QTest::newRow("Right, every repeat flagged as new")
            << int(Qt::Key_Right) << flaggedAsNew << QList<int>{tk::keyRight};
        QTest::newRow("Insert, every repeat flagged as new")
            << int(Qt::Key_Insert) << flaggedAsNew << QList<int>{tk::keyInsert};
        QTest::newRow("Delete, every repeat flagged as new")
            << int(Qt::Key_Delete) << flaggedAsNew << QList<int>{tk::keyDelete};
        QTest::newRow("repeats flagged either way")
            << int(Qt::Key_Down) << "D R P r p R P r P U" << QList<int>{tk::keyDown};
        QTest::newRow("a release flagged as new before the first repeat")
            << int(Qt::Key_Left) << "D r U" << QList<int>{tk::keyLeft};
        QTest::newRow("two holds, one after the other")
            << int(Qt::Key_Up) << "D r p U D r p R P U" << QList<int>{tk::keyUp, tk::keyUp};
    }

    void onlyTheRealReleaseOfAHeldKeyCounts() {
        QFETCH(int, key);
        QFETCH(QString, steps);
        QFETCH(QList<int>, keyUps);
        tk::qt::replaceKeyStateQuery(heldByKeyboard);
        const QString failure = sendKeySteps(canvas(bordered), Qt::Key(key), steps);
        // The query is global to the backend, so it is put back before the first comparison: a
        // failing QCOMPARE returns at once and would leave heldByKeyboard in place for the tests
        // that follow.
        tk::qt::replaceKeyStateQuery(nullptr);
        QCOMPARE(failure, QString());
        QList<int> seen;
        for (const qttest::Seen& event : qttest::takeQueued()) {
            // Events without a kind merely wake the waiting program, so they don't count as key
            // reports; whatever else is queued must be a KeyUp.
            if (event.event.kind == tk::EventKind::None) continue;
            QCOMPARE(event.event.type, tk::CanvasEvent::KeyUp);
            seen.append(event.key);
        }
        QCOMPARE(seen, keyUps);
    }

    void clickFocus_data() {
        QTest::addColumn<int>("clickedNumber");
        QTest::addColumn<int>("focusAfterNumber");
        QTest::newRow("canvas that takes the focus on click") << tk::numberOf(bordered) << tk::numberOf(bordered);
        QTest::newRow("canvas that never takes the focus") << tk::numberOf(plain) << tk::numberOf(button);
    }

    void clickFocus() {
        QFETCH(int, clickedNumber);
        QFETCH(int, focusAfterNumber);
        const tk::WidgetId clicked{clickedNumber};
        const tk::WidgetId focusAfter{focusAfterNumber};
        // QApplication::focusWidget gives a widget just while the application has an active
        // window, so the window must be activated before the focus is set and compared.
        QVERIFY(qttest::activate(tk::WindowId{0}));
        tk::setFocus(button);
        // Fixes the starting point: for the canvas that leaves the focus alone, the last
        // comparison means something only if the button really had it.
        QCOMPARE(QApplication::focusWidget(), tk::qt::widget(button));
        QTest::mouseClick(qttest::handleOf(tk::WindowId{0}), Qt::LeftButton, {}, windowPointOf(clicked, {4, 4}));
        QCOMPARE(QApplication::focusWidget(), tk::qt::widget(focusAfter));
    }

    // A move over empty window area queues one event of kind None, enough to end a wait without
    // naming a widget. A move onto a canvas must queue one event as well, not the canvas's own
    // plus a waking one.
    void movesOutsideCanvasesOnlyWakeTheWait() {
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), awayFromCanvases + QPoint(5, 5));
        const std::vector<qttest::Seen> away = qttest::takeQueued();
        QCOMPARE(away.size(), std::size_t{1});
        QCOMPARE(away[0].event.kind, tk::EventKind::None);
        QTest::mouseMove(qttest::handleOf(tk::WindowId{0}), windowPointOf(bordered, {1, 1}));
        QCOMPARE(qttest::takeQueued().size(), std::size_t{1});
    }

    // A new canvas can be shown before anything is drawn on it, so its raster must begin white and
    // not with leftover memory.
    void startsWhite() {
        const QImage shot = shotOf(plain);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) QCOMPARE(shot.pixel(x, y), qRgb(255, 255, 255));
        }
    }

    void showsRasterOneToOne_data() {
        QTest::addColumn<int>("widgetNumber");
        QTest::newRow("sunken border") << tk::numberOf(bordered);
        QTest::newRow("no border") << tk::numberOf(plain);
    }

    void showsRasterOneToOne() {
        QFETCH(int, widgetNumber);
        const tk::WidgetId widget{widgetNumber};
        {
            // The inner block ends the drawing before the picture is taken; the other tests that
            // draw do the same.
            tk::Drawing drawing(widget);
            QVERIFY(drawing.open());
            drawing.drawBox({0, 0, 16, 16}, rgb(10, 20, 30));
            drawing.drawBox({3, 4, 5, 2}, rgb(200, 100, 50));
            // Outlined mode draws the frame of the box alone. The box at 8,8 of 6 x 5 covers
            // columns 8 to 13 and rows 8 to 12, so 8,12 is its green lower left corner, while 9,9
            // lies inside and keeps the colour of the first box.
            drawing.setOutlinedMode(true);
            drawing.drawBox({8, 8, 6, 5}, rgb(0, 255, 0));
        }
        QCOMPARE(matchesRaster(widget), QString());
        const int offset = widget == bordered ? tk::canvasBorder : 0;
        const QImage shot = shotOf(widget);
        // matchesRaster shows that picture and raster agree, but both could be wrong together;
        // these three fixed pixels check the drawing itself.
        QCOMPARE(shot.pixel(3 + offset, 4 + offset), qRgb(200, 100, 50));
        QCOMPARE(shot.pixel(8 + offset, 12 + offset), qRgb(0, 255, 0));
        QCOMPARE(shot.pixel(9 + offset, 9 + offset), qRgb(10, 20, 30));
    }

    // Each raster pixel shows as a square of the factor, unsmoothed; a
    // drawing afterwards repaints its box enlarged; pointer positions come
    // in raster pixels.
    void scaledCanvasRepeatsPixelsAndDividesThePointer() {
        tk::setCanvasScale(plain, 3);
        // The widget grows to 16 * 3 = 48 pixels a side while the raster stays 16 wide, so drawing
        // code keeps its coordinates at any scale used here.
        QCOMPARE(canvas(plain)->size(), QSize(48, 48));
        QCOMPARE(tk::backend::canvasRaster(plain)->width, 16);
        {
            tk::Drawing drawing(plain);
            QVERIFY(drawing.open());
            drawing.drawBox({0, 0, 16, 16}, rgb(10, 20, 30));
        }
        // Lets the repaint of the first drawing run, so the second drawing has to bring its own
        // repaint of the enlarged box.
        QTest::qWait(20);
        {
            tk::Drawing drawing(plain);
            QVERIFY(drawing.open());
            drawing.drawBox({5, 6, 1, 1}, rgb(200, 100, 50));
        }
        const QImage shot = shotOf(plain);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                // Integer division maps three screen pixels to one raster pixel: columns 15 to 17
                // and rows 18 to 20 belong to raster pixel 5,6. A smoothed enlargement would give
                // mixed colours at the edges and fail.
                const bool dot = x / 3 == 5 && y / 3 == 6;
                QCOMPARE(shot.pixel(x, y), dot ? qRgb(200, 100, 50) : qRgb(10, 20, 30));
            }
        }
        // 17,20 divides to 5,6. The point -2,47 comes as 0,15, because -2 / 3 drops its fraction
        // towards zero, and the release there still makes a click.
        QCOMPARE(play(plain, "m17,20 p17,20 m-2,47 r-2,47"), QString());
        QCOMPARE(qttest::describeQueued(),
                 (QStringList{"Widget 1 PointerEnter 5,6 b0", "Widget 1 LeftButtonDown 5,6 b1",
                              "Widget 1 PointerMove 0,15 b1", "Widget 1 LeftButtonUp 0,15 b0",
                              "Widget 1 LeftClick 0,15 b0"}));
    }

    // A canvas that takes text reports each press, repeats too, with its text.
    void canvasTakingTextReportsKeyPresses() {
        // The third flag makes the canvas take text; the two canvases from init leave it out and
        // so report no presses.
        QVERIFY(tk::createCanvas(tk::WindowId{0}, tk::WidgetId{6}, {70, 40, 16, 16}, {false, false, true}));
        QWidget* typed = canvas(tk::WidgetId{6});
        typed->setFocus();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
        QApplication::sendEvent(typed, &letter);
        // Flagged as a repeat on purpose: a held Backspace must go on deleting, so repeats are
        // reported here, unlike the repeats of a canvas that takes no text.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), true);
        QApplication::sendEvent(typed, &repeat);
        std::vector<qttest::Seen> seen = qttest::takeQueued();
        // Only the key presses: what else the focus brought is left out.
        std::erase_if(seen, [](const qttest::Seen& one) { return one.event.type != tk::CanvasEvent::KeyDown; });
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(seen[0].event.type, tk::CanvasEvent::KeyDown);
        QCOMPARE(seen[0].event.text, std::string("A"));
        // A character key carries its meaning in the text and has key 0, while Backspace is told
        // by its key code.
        QCOMPARE(seen[0].event.key, 0);
        QCOMPARE(seen[1].event.key, tk::keyBackspace);
    }

    void borderFramesTheDrawingArea() {
        {
            tk::Drawing drawing(bordered);
            QVERIFY(drawing.open());
            drawing.drawBox({0, 0, 16, 16}, rgb(255, 255, 255));
        }
        const QImage shot = shotOf(bordered);
        QCOMPARE(shot.size(), QSize(20, 20));
        // One of the two pixels on the corner's diagonal is enough, since a single line of the
        // frame may itself be white.
        QVERIFY(shot.pixel(0, 0) != qRgb(255, 255, 255) || shot.pixel(1, 1) != qRgb(255, 255, 255));
    }

    void resizeKeepsThePicture() {
        {
            tk::Drawing drawing(bordered);
            QVERIFY(drawing.open());
            drawing.drawBox({0, 0, 16, 16}, rgb(1, 2, 3));
        }
        // The size given here is that of the drawing area, unlike the outer 20 x 20 given at
        // creation: 24 x 12 makes a widget of 28 x 16 with the border.
        tk::resizeWidget(bordered, {10, 10, 24, 12});
        QCOMPARE(canvas(bordered)->size(), QSize(28, 16));
        const Raster* raster = tk::backend::canvasRaster(bordered);
        QCOMPARE(raster->width, 24);
        QCOMPARE(raster->height, 12);
        // The old picture was 16 x 16, so after the cut to 12 rows its last kept pixel is 15,11.
        // Column 16 is new and must be white.
        QCOMPARE(raster->at(15, 11), pixelOf(rgb(1, 2, 3)));
        QCOMPARE(raster->at(16, 0), pixelOf(rgb(255, 255, 255)));
        QCOMPARE(matchesRaster(bordered), QString());
    }

    // Drawing goes to the raster and needs no visible window: what is drawn before the first show
    // must be there when the window appears.
    void canvasInHiddenWindowCanBeDrawnAtOnce() {
        QVERIFY(tk::openWindow(tk::WindowId{1}, 0, 0, 64, 32, "hidden", {false, true, true}));
        QVERIFY(tk::createCanvas(tk::WindowId{1}, tk::WidgetId{2}, {0, 0, 64, 32}, {}));
        {
            tk::Drawing drawing(tk::WidgetId{2});
            QVERIFY(drawing.open());
            // The box ends at 60 + 3 and 30 + 1, so 63,31, the raster's last pixel, proves that
            // the raster already has its full size.
            drawing.drawBox({60, 30, 4, 2}, rgb(9, 8, 7));
        }
        const Raster* raster = tk::backend::canvasRaster(tk::WidgetId{2});
        QCOMPARE(raster->width, 64);
        QCOMPARE(raster->at(63, 31), pixelOf(rgb(9, 8, 7)));
        QVERIFY(qttest::showAndExpose(tk::WindowId{1}));
        QCOMPARE(matchesRaster(tk::WidgetId{2}), QString());
    }

    // Several files arrive as one text with a line feed between the paths, which is why the space
    // in "a b.fnt" can stay as it is.
    void dropOfLocalFiles_data() {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("names");
        QTest::newRow("one file") << QStringList{"file:///tmp/one.fnt"} << "/tmp/one.fnt";
        QTest::newRow("two files") << QStringList{"file:///tmp/a b.fnt", "file:///home/x/c.fnt"}
                                   << "/tmp/a b.fnt\n/home/x/c.fnt";
    }

    void dropOfLocalFiles() {
        QFETCH(QStringList, urls);
        QFETCH(QString, names);
        tk::acceptFileDrop(bordered);
        QVERIFY(canvas(bordered)->acceptDrops());
        // Declared before both events and destroyed after them, as they don't own the data they
        // point to.
        const auto data = filesData(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas(bordered), &enter);
        QVERIFY(enter.isAccepted());
        // The source offers copy and move. The canvas has to choose copy, because a source that is
        // told of a move may delete its files.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas(bordered), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(qttest::describeQueued(), QStringList{"FilesDropped 0 " + names});
    }

    // A web address has no path on this machine, so the drag is refused on entering. The drop is
    // sent all the same, to show that the drop handler makes its own check and queues nothing.
    void dropWithoutLocalFilesIsRefused() {
        tk::acceptFileDrop(bordered);
        const auto data = filesData({"https://example.org/x.fnt"});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas(bordered), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas(bordered), &drop);
        QCOMPARE(qttest::describeQueued(), QStringList());
    }
};

// The include after this line brings in the code that moc generates for Q_OBJECT; it must follow
// the class, which is defined in this source file and not in a header.
TK_QT_TEST_MAIN(CanvasTests)
#include "qt_canvas_tests.moc"
