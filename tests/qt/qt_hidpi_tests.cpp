// The canvases on a scaled screen (QT_SCALE_FACTOR=2, and 1.5): at 2 every
// pixel of our raster shows as a crisp 2 x 2 block, never smoothed; at both
// pointer positions still name the right pixels and cells.

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

constexpr tk::WidgetId grid{0};
// The grid lies at an odd position so that at 1.5 the last physical pixel
// of every cell lies past the middle of a logical pixel.
constexpr QPoint gridCorner{1, 1};

double scaleFactor() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

Colour checker(int x, int y) {
    // Neighbouring pixels always differ, so any smoothing shows.
    return (x + y) % 2 == 0 ? rgb(255, 255, 255) : rgb(x % 256, 0, (y * 3) % 256);
}

}  // namespace

class QtHiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 300, 300, "hidpi", {}));
        QVERIFY(tk::createCanvas(tk::WindowId{0}, grid, {gridCorner.x(), gridCorner.y(), 260, 260}, {true, true}));
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        QCOMPARE(tk::qt::windowWidget(tk::WindowId{0})->devicePixelRatioF(), scaleFactor());
    }

    void everyPixelIsACrispTwoByTwoBlock() {
        if (scaleFactor() != 2.0) QSKIP("whole blocks need a whole scale factor");
        {
            tk::Drawing drawing(grid);
            QVERIFY(drawing.open());
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) drawing.drawBox(Box{x, y, 1, 1}, checker(x, y));
            }
        }
        const QImage shown = tk::qt::widget(grid)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(520, 520));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const QRgb expected = pixelOf(checker(x, y));
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // The drawing area starts after the 2-pixel border, 4 device pixels.
                        const QRgb got = shown.pixel(4 + 2 * x + dx, 4 + 2 * y + dy);
                        if (got != expected) {
                            QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (%3,%4): %5 instead of %6")
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(dx)
                                                 .arg(dy)
                                                 .arg(got, 8, 16)
                                                 .arg(expected, 8, 16)));
                        }
                    }
                }
            }
        }
    }

    void pointerPositionsAreDrawingAreaPixels() {
        QWidget* canvas = tk::qt::widget(grid);
        qttest::takeQueued();
        // Logical positions of the widget: the drawing area starts at (2, 2).
        const QPoint points[] = {{2, 2}, {2 + 16 * 3 + 5, 2 + 16 * 2 + 9}, {257, 257}};
        for (const QPoint& at : points) {
            QTest::mouseClick(qttest::handleOf(tk::WindowId{0}), Qt::LeftButton, Qt::NoModifier,
                              qttest::inWindow(canvas, at));
        }
        QStringList downs;
        for (const auto& seen : qttest::takeQueued()) {
            if (seen.event.type == tk::CanvasEvent::LeftButtonDown)
                downs << QStringLiteral("%1,%2").arg(seen.x).arg(seen.y);
        }
        QCOMPARE(downs, (QStringList{"0,0", "53,41", "255,255"}));
    }

    // A press on the last physical pixel of a cell, as the platform reports
    // it: the position is the physical pixel over the scale factor.
    void lastPhysicalPixelOfACellStaysInTheCell_data() {
        QTest::addColumn<QPoint>("lastPixel");  // of the cell, drawing-area pixels
        QTest::newRow("cell 0") << QPoint(15, 15);
        QTest::newRow("cell 35, column 3 row 2") << QPoint(63, 47);
        QTest::newRow("cell 255, the drawing area's last pixel") << QPoint(255, 255);
        QTest::newRow("last column, first row") << QPoint(255, 15);
    }

    void lastPhysicalPixelOfACellStaysInTheCell() {
        QFETCH(QPoint, lastPixel);
        const double scale = scaleFactor();
        // The window pixel of the cell's last pixel, then the last physical
        // pixel that starts inside it.
        const QPoint window = gridCorner + QPoint(tk::canvasBorder, tk::canvasBorder) + lastPixel;
        const auto lastPhysical = [scale](int logical) { return (std::ceil((logical + 1) * scale) - 1) / scale; };
        const QPointF at(lastPhysical(window.x()), lastPhysical(window.y()));
        QVERIFY2(at.toPoint() != window, "rounding would find this position, so the case proves nothing");
        qttest::takeQueued();
        const QPointF global = tk::qt::windowWidget(tk::WindowId{0})->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(qttest::handleOf(tk::WindowId{0}), &press);
        QApplication::sendEvent(qttest::handleOf(tk::WindowId{0}), &release);
        QStringList seen;
        for (const auto& event : qttest::takeQueued()) {
            if (event.event.type == tk::CanvasEvent::LeftButtonDown || event.event.type == tk::CanvasEvent::LeftClick)
                seen << QStringLiteral("%1,%2").arg(event.x).arg(event.y);
        }
        const QString pixel = QStringLiteral("%1,%2").arg(lastPixel.x()).arg(lastPixel.y());
        QCOMPARE(seen, (QStringList{pixel, pixel}));
    }
};

TK_QT_TEST_MAIN(QtHiDpiTest)
#include "qt_hidpi_tests.moc"
