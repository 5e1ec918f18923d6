// What the windows show after a drawing repaints only what it changed: the
// pixels of every canvas in its window's backing store, border included,
// are those of a full repaint (QWidget::grab) after every step of a random
// run of strokes, moves that change nothing, hovering, clicks, transforms,
// set loads, map commands, map zooms and screen modes.
// Run at scale factors 1 and 2.

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <array>
#include <random>

#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_text_field.h"

namespace {

EditorState state;

void sendToWindow(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* top = widget->window();
    const QPointF at(widget->mapTo(top, local));
    QMouseEvent event(type, at, at, top->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

void settle() {
    while (tk::qt::queuedEventCount() > 0) dispatchEvent(state, tk::waitEvent());
    QCoreApplication::processEvents();
}

// The widget's pixels as its window's backing store holds them, in device pixels.
QImage shownPixels(QWidget* widget) {
    QBackingStore* store = widget->window()->backingStore();
    if (store == nullptr || store->paintDevice()->devType() != QInternal::Image) return {};
    const auto* image = static_cast<const QImage*>(store->paintDevice());
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint corner = widget->mapTo(widget->window(), QPoint(0, 0));
    const QRect area(QPointF(corner * ratio).toPoint(), QSizeF(widget->size() * ratio).toSize());
    return image->copy(area).convertToFormat(QImage::Format_RGB32);
}

// A full repaint of the widget onto a picture filled with the given colour.
QImage fullRepaintOver(QWidget* widget, QRgb fill) {
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(QSizeF(widget->size() * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Empty when the shown pixels are those of a full repaint. At a scale
// factor of 2 the sunken border leaves a few device pixels unpainted, so
// the full repaint is made over black and over white and only the pixels
// that it paints are compared.
QString differenceFromFullRepaint(tk::WidgetId canvas) {
    QWidget* widget = tk::qt::widget(canvas);
    if (!widget->isVisible()) return {};
    const QImage shown = shownPixels(widget);
    const QImage overBlack = fullRepaintOver(widget, 0xFF000000u);
    const QImage overWhite = fullRepaintOver(widget, 0xFFFFFFFFu);
    if (shown.isNull()) return QStringLiteral("no backing store image");
    if (shown.size() != overBlack.size()) return QStringLiteral("sizes differ");
    for (int y = 0; y < overBlack.height(); ++y) {
        for (int x = 0; x < overBlack.width(); ++x) {
            const QRgb full = overBlack.pixel(x, y);
            if (full == overWhite.pixel(x, y) && shown.pixel(x, y) != full) {
                return QStringLiteral("canvas %1 differs at device pixel %2,%3: %4 shown, %5 in full")
                    .arg(tk::numberOf(canvas))
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16)
                    .arg(full, 8, 16);
            }
        }
    }
    return {};
}

class RandomSteps {
public:
    explicit RandomSteps(unsigned seed) : random_(seed) {}

    QString one() {
        switch (pick(9)) {
            case 0: return stroke(editorCanvas, 128);
            case 1: return stroke(mapCanvas, 8 * state.map.columns);
            case 2: return hover();
            case 3: return clickGrid();
            case 4: return stillStroke(editorCanvas, 128);
            case 5: return stillStroke(mapCanvas, 8 * state.map.columns);
            default: return command();
        }
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    QPoint somewhere(int size) { return {pick(size + 20) - 10, pick(size + 20) - 10}; }

    QString stroke(tk::WidgetId canvas, int size) {
        QWidget* widget = tk::qt::widget(canvas);
        if (!widget->isVisible()) return QStringLiteral("none");
        const Qt::MouseButton button = pick(3) == 0 ? Qt::RightButton : Qt::LeftButton;
        // The press lands on the canvas; the moves may leave it.
        QPoint at(pick(size), pick(size));
        sendToWindow(widget, QEvent::MouseButtonPress, at, button, button);
        settle();
        const int moves = 1 + pick(8);
        for (int i = 0; i < moves; ++i) {
            at = somewhere(size);
            sendToWindow(widget, QEvent::MouseMove, at, Qt::NoButton, button);
            settle();
        }
        sendToWindow(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        return QStringLiteral("stroke on %1 of %2 moves").arg(tk::numberOf(canvas)).arg(moves);
    }

    // Moves that change nothing: pressed twice on one place, then moved a
    // pixel or two at a time, mostly inside one square or cell.
    QString stillStroke(tk::WidgetId canvas, int size) {
        QWidget* widget = tk::qt::widget(canvas);
        if (!widget->isVisible()) return QStringLiteral("none");
        QPoint at(pick(size), pick(size));
        for (int press = 0; press < 2; ++press) {
            sendToWindow(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            settle();
            if (press == 0) sendToWindow(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        const int moves = 1 + pick(6);
        for (int i = 0; i < moves; ++i) {
            at += QPoint(pick(5) - 2, pick(5) - 2);
            sendToWindow(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            settle();
        }
        sendToWindow(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        return QStringLiteral("still stroke on %1 of %2 moves").arg(tk::numberOf(canvas)).arg(moves);
    }

    QString hover() {
        sendToWindow(tk::qt::widget(gridCanvas), QEvent::MouseMove, somewhere(256), Qt::NoButton, Qt::NoButton);
        return QStringLiteral("hover");
    }

    QString clickGrid() {
        QWidget* grid = tk::qt::widget(gridCanvas);
        const QPoint at(2 + pick(256), 2 + pick(256));
        sendToWindow(grid, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendToWindow(grid, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        return QStringLiteral("click on the grid");
    }

    QString command() {
        static constexpr std::array commands{command::invert,
                                             command::revertLeftRight,
                                             command::revertUpDown,
                                             command::clearCharacter,
                                             command::shiftLeft,
                                             command::shiftRight,
                                             command::shiftUp,
                                             command::shiftDown,
                                             command::eraseCharset,
                                             command::fillMap,
                                             command::mapZx32x24,
                                             command::mapAtari40x24,
                                             command::mapPc80x50,
                                             command::mapUssr64x30,
                                             command::mapZoom1,
                                             command::mapZoom2,
                                             command::mapZoom3,
                                             command::setIbmPcCga,
                                             command::setC64Caps,
                                             command::setZxSpectrum,
                                             command::setJupiterAce,
                                             command::copyRangeToCurrent,
                                             command::screenPlain,
                                             command::screenC64Hires,
                                             command::screenC64Multicolour,
                                             command::screenZxAttributes};
        const tk::CommandId chosen = commands[static_cast<std::size_t>(pick(static_cast<int>(commands.size())))];
        dispatchMenuCommand(state, chosen);
        return QStringLiteral("command %1").arg(tk::numberOf(chosen));
    }

    std::mt19937 random_;
};

}  // namespace

class QtRepaintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        char name[] = "tessery";
        char* argv[] = {name, nullptr};
        buildEditor(state, 1, argv);
        // The listing of start-up is in the field's document before its
        // first paint: no timer waits to catch the document up after start.
        const auto* field = static_cast<const tk::qt::TextField*>(tk::qt::widget(dataField));
        QVERIFY(!field->waitsToCatchUp());
        QCOMPARE(field->toPlainText(), QStringLiteral("0,0,0,0,0,0,0,0"));
        QVERIFY(qttest::showAndExpose(mainWindow));
        QVERIFY(!field->waitsToCatchUp());
        dispatchMenuCommand(state, command::mapAtari40x24);
        QVERIFY(QTest::qWaitForWindowExposed(tk::qt::windowWidget(mapWindow)));
        settle();
    }

    void everyCanvasShowsWhatAFullRepaintShows() {
        constexpr std::array canvases{gridCanvas, editorCanvas, mapCanvas};
        RandomSteps steps(16);
        for (int i = 0; i < 300; ++i) {
            const QString step = steps.one();
            settle();
            for (const tk::WidgetId canvas : canvases) {
                const QString difference = differenceFromFullRepaint(canvas);
                if (!difference.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3").arg(i).arg(step, difference)));
            }
        }
    }

    // The listing is changed in place; it must end as if set anew.
    void theListingEndsAsSetPlainTextLeavesIt() {
        const char* listings[] = {"0,0,0,0,0,0,0,0", "0,0,32,0,0,0,0,0", "255,255,255,255,255,255,255,255", "1,2,3", "",
                                  "0,0,32,0,0,0,0,0"};
        for (const char* listing : listings) {
            auto* field = static_cast<QTextEdit*>(tk::qt::widget(dataField));
            field->textCursor().insertText(QStringLiteral("typed"));
            field->moveCursor(QTextCursor::End);
            tk::setWidgetText(dataField, listing);
            // A text set within a frame of the last waits; looking shows it.
            field = static_cast<QTextEdit*>(tk::qt::widget(dataField));
            settle();
            QCOMPARE(field->toPlainText(), QString::fromUtf8(listing));
            QCOMPARE(field->textCursor().position(), 0);
            QVERIFY(!field->textCursor().hasSelection());
            QVERIFY(!field->document()->isUndoAvailable());
            const QImage changed = shownPixels(field);
            field->setPlainText(QString::fromUtf8(listing));
            settle();
            QCOMPARE(shownPixels(field), changed);
        }
    }
};

TK_QT_TEST_MAIN(QtRepaintTest)
#include "qt_repaint_tests.moc"
