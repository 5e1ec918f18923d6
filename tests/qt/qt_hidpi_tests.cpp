// The canvases on a screen that scales by 2 (QT_SCALE_FACTOR=2): every pixel
// of our raster shows as a crisp 2 x 2 block, never smoothed, and pointer
// positions still name the right pixels and cells.

#include <QWidget>
#include <QWindow>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

constexpr tk::WidgetId grid{0};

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
        QVERIFY(tk::createCanvas(grid, {0, 0, 260, 260}, {true, true}));
        QVERIFY(qttest::showAndExpose(tk::WindowId{0}));
        QCOMPARE(tk::qt::windowWidget(tk::WindowId{0})->devicePixelRatioF(), 2.0);
    }

    void everyPixelIsACrispTwoByTwoBlock() {
        QVERIFY(tk::startDrawingOnCanvas(grid));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) tk::drawBox(Box{x, y, 1, 1}, checker(x, y));
        }
        tk::endDrawing();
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
};

TK_QT_TEST_MAIN(QtHiDpiTest)
#include "qt_hidpi_tests.moc"
