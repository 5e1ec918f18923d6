#include "toolkit/qt/qt_canvas.h"

#include <algorithm>
#include <cmath>

#include <qdrawutil.h>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_key_state.h"

namespace tk::qt {
namespace {

constexpr Pixel white = pixelOf(rgb(255, 255, 255));

int buttonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return leftButton;
    if (button == Qt::RightButton) return rightButton;
    return 0;
}

int buttonsOf(Qt::MouseButtons buttons) {
    return (buttons.testFlag(Qt::LeftButton) ? leftButton : 0) | (buttons.testFlag(Qt::RightButton) ? rightButton : 0);
}

}  // namespace

QPoint pixelAt(QPointF position) {
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

int keyCodeOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left: return keyLeft;
        case Qt::Key_Up: return keyUp;
        case Qt::Key_Right: return keyRight;
        case Qt::Key_Down: return keyDown;
        case Qt::Key_Insert: return keyInsert;
        case Qt::Key_Delete: return keyDelete;
        case Qt::Key_PageUp: return keyPageUp;
        case Qt::Key_PageDown: return keyPageDown;
        default: break;
    }
    // Qt's codes of letters and digits are their upper-case ASCII codes.
    const bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
    const bool digit = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    return letter || digit ? qtKey : 0;
}

Canvas::Canvas(WidgetId number, CanvasOptions options, QWidget* parent)
    : QWidget(parent), number_(number), border_(options.sunkenBorder ? canvasBorder : 0) {
    setFocusPolicy(options.focusOnClick ? Qt::ClickFocus : Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The back buffer follows the widget's size at once, also while the widget
// is hidden (Qt delays resize events until then), and keeps what it holds.
void Canvas::placeOuter(Box outer) {
    setGeometry(outer.left, outer.top, std::max(0, outer.width), std::max(0, outer.height));
    input_.outerWidth = width();
    input_.outerHeight = height();
    resizeRaster(raster_, std::max(0, width() - 2 * border_), std::max(0, height() - 2 * border_), white);
}

void Canvas::placeDrawingArea(Box box) {
    placeOuter({box.left, box.top, box.width + 2 * border_, box.height + 2 * border_});
}

void Canvas::repaintDamage(const backend::Damage& damage) {
    const QRect drawingArea(border_, border_, raster_.width, raster_.height);
    if (damage.whole) {
        update(drawingArea);
        return;
    }
    for (const Box& box : damage.boxes) {
        const QRect changed = QRect(box.left + border_, box.top + border_, box.width, box.height) & drawingArea;
        if (!changed.isEmpty()) update(changed);
    }
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The border never changes: it is drawn only where Qt repaints it, on
    // showing, exposing or resizing, not after every drawing.
    const QRect drawingArea(border_, border_, raster_.width, raster_.height);
    if (border_ > 0 && !drawingArea.contains(event->rect())) qDrawWinPanel(&painter, rect(), palette(), true);
    if (raster_.width <= 0 || raster_.height <= 0) return;
    // Wraps the raster's memory as it is: its pixels are Format_RGB32 words.
    const QImage view(reinterpret_cast<const uchar*>(raster_.pixels.data()), raster_.width, raster_.height,
                      raster_.width * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
    // At a device pixel ratio other than 1 the picture is scaled; keep its
    // pixels sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(drawingArea, view);
}

void Canvas::mousePressEvent(QMouseEvent* event) { press(event); }

// Qt sends a double-click in place of the second press.
void Canvas::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

void Canvas::press(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        const QPoint at = pointerPixel(*event);
        post(translateMiddlePress(at.x(), at.y(), buttonsOf(event->buttons())));
        return;
    }
    const int button = buttonOf(event->button());
    if (button == 0) return;
    const QPoint at = pointerPixel(*event);
    post(translatePress(input_, button, at.x(), at.y(), buttonsOf(event->buttons())));
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    const int button = buttonOf(event->button());
    if (button == 0) return;
    const QPoint at = pointerPixel(*event);
    post(translateRelease(input_, button, at.x(), at.y(), buttonsOf(event->buttons())));
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = pointerPixel(*event);
    post(translateMove(input_, at.x(), at.y(), buttonsOf(event->buttons())));
}

void Canvas::enterEvent(QEnterEvent*) { noteEnter(input_); }

// Presses of our keys stay here; keys are reported on release only.
void Canvas::keyPressEvent(QKeyEvent* event) {
    if (keyCodeOf(event->key()) == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Canvas::keyReleaseEvent(QKeyEvent* event) {
    const QPoint at = toDrawingArea(mapFromGlobal(QCursor::pos()));
    const int buttons = buttonsOf(QGuiApplication::mouseButtons());
    const bool repeated = event->isAutoRepeat() || keyStillDown(*event);
    post(translateKeyRelease(keyCodeOf(event->key()), repeated, at.x(), at.y(), buttons));
}

// Qt rounds position() when it hands a pointer event of the window on to a
// child widget; scenePosition(), the position in the window, keeps the
// fraction that a scaled screen gives.
QPoint Canvas::pointerPixel(const QMouseEvent& event) const {
    return toDrawingArea(pixelAt(mapFrom(window(), event.scenePosition())));
}

QPoint Canvas::toDrawingArea(QPoint widgetPoint) const { return widgetPoint - QPoint(border_, border_); }

void Canvas::post(const CanvasEvents& events) {
    for (int i = 0; i < events.count; ++i) {
        queueEvent(canvasEvent(number_, events.events[i]));
    }
}

}  // namespace tk::qt
