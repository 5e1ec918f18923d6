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

#include "toolkit/qt/qt_direct_present.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_key_state.h"
#include "toolkit/qt/x11_drag_motion.h"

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

int typingKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace: return keyBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return keyReturn;
        case Qt::Key_Home: return keyHome;
        case Qt::Key_End: return keyEnd;
        default: break;
    }
    const int code = keyCodeOf(qtKey);
    return code >= keyLeft && code <= keyDelete ? code : 0;
}

Canvas::Canvas(WidgetId number, CanvasOptions options, QWidget* parent)
    : QWidget(parent),
      number_(number),
      border_(options.sunkenBorder ? canvasBorder : 0),
      takesText_(options.takesText) {
    setFocusPolicy(options.focusOnClick ? Qt::ClickFocus : Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The back buffer follows the widget's size at once, also while the widget
// is hidden (Qt delays resize events until then), and keeps what it holds.
void Canvas::placeOuter(Box outer) {
    placed_ = outer;
    const int rasterWidth = std::max(0, std::max(0, outer.width) - 2 * border_);
    const int rasterHeight = std::max(0, std::max(0, outer.height) - 2 * border_);
    setGeometry(outer.left, outer.top, std::max(0, outer.width) + (scale_ - 1) * rasterWidth,
                std::max(0, outer.height) + (scale_ - 1) * rasterHeight);
    // The rules of canvas_input count in the raster's pixels, as the
    // pointer positions arrive.
    input_.outerWidth = std::max(0, outer.width);
    input_.outerHeight = std::max(0, outer.height);
    resizeRaster(raster_, rasterWidth, rasterHeight, white);
}

void Canvas::setScale(int factor) {
    scale_ = std::max(1, factor);
    placeOuter(placed_);
    update();
}

void Canvas::placeDrawingArea(Box box) {
    placeOuter({box.left, box.top, box.width + 2 * border_, box.height + 2 * border_});
}

QRect Canvas::shownArea() const { return {border_, border_, raster_.width * scale_, raster_.height * scale_}; }

void Canvas::repaintDamage(const backend::Damage& damage) {
    const QRect drawingArea = shownArea();
    if (damage.whole) {
        showChanged(drawingArea);
        return;
    }
    for (const Box& box : damage.boxes) {
        const QRect changed =
            QRect(box.left * scale_ + border_, box.top * scale_ + border_, box.width * scale_, box.height * scale_) &
            drawingArea;
        if (!changed.isEmpty()) showChanged(changed);
    }
}

// Until Qt has painted the canvas since it was shown, its window shows
// nothing of it: the first drawings come with the window's first paint,
// not before the rest of the window.
void Canvas::showChanged(QRect changed) {
    if (!paintedSinceShown_ || !presentDirectly(*this, {&raster_, border_, scale_}, changed)) update(changed);
}

void Canvas::hideEvent(QHideEvent* event) {
    paintedSinceShown_ = false;
    endDragMotion(*this);
    QWidget::hideEvent(event);
}

// Only the raster's pixels under the exposed part are enlarged, so that a
// repaint of a few cells costs what it costs unscaled, times the factor's
// square in screen pixels and no more.
void Canvas::paintScaled(QPainter& painter, const QImage& view, QRect exposed) const {
    const QRect shown = exposed & shownArea();
    if (shown.isEmpty()) return;
    const int left = (shown.left() - border_) / scale_;
    const int top = (shown.top() - border_) / scale_;
    const int right = (shown.right() - border_) / scale_;
    const int bottom = (shown.bottom() - border_) / scale_;
    const QRect source(left, top, right - left + 1, bottom - top + 1);
    const QRect target(border_ + left * scale_, border_ + top * scale_, source.width() * scale_,
                       source.height() * scale_);
    painter.drawImage(target, view, source);
}

void Canvas::paintEvent(QPaintEvent* event) {
    paintedSinceShown_ = true;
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
    if (scale_ > 1) {
        paintScaled(painter, view, event->rect());
        return;
    }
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
    post(translatePress(input_, button, at.x(), at.y(), buttonsOf(event->buttons())),
         event->modifiers().testFlag(Qt::ShiftModifier));
    if (holdsPointer()) takeDragMotion(*this);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    const int button = buttonOf(event->button());
    if (button == 0) return;
    const QPoint at = pointerPixel(*event);
    post(translateRelease(input_, button, at.x(), at.y(), buttonsOf(event->buttons())),
         event->modifiers().testFlag(Qt::ShiftModifier));
    if (!holdsPointer()) {
        endDragMotion(*this);
        lastTaken_.reset();
    }
}

// Qt has not seen the moves the canvas took past it, and before a release
// away from the last position it knows it sends a move there first: a move
// to where the canvas already is.
void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (lastTaken_ && *lastTaken_ == event->scenePosition()) return;
    const QPoint at = pointerPixel(*event);
    post(translateMove(input_, at.x(), at.y(), buttonsOf(event->buttons())));
}

void Canvas::takeMotion(QPointF inWindow, int buttons) {
    lastTaken_ = inWindow;
    const QPoint at = toDrawingArea(pixelAt(mapFrom(window(), inWindow)));
    post(translateMove(input_, at.x(), at.y(), buttons));
}

void Canvas::enterEvent(QEnterEvent*) { noteEnter(input_); }

// Presses of our keys stay here; keys are reported on release only, except
// on a canvas that takes text, which reports every press as well.
void Canvas::keyPressEvent(QKeyEvent* event) {
    if (takesText_) {
        postKeyDown(*event);
        event->accept();
        return;
    }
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

void Canvas::postKeyDown(const QKeyEvent& event) {
    Event typed = widgetEvent(number_, CanvasEvent::KeyDown);
    const QPoint at = toDrawingArea(mapFromGlobal(QCursor::pos()));
    typed.pointer = Point{at.x(), at.y()};
    typed.buttons = buttonsOf(QGuiApplication::mouseButtons());
    typed.key = typingKeyOf(event.key());
    typed.text = event.text().toStdString();
    queueEvent(std::move(typed));
}

// Qt rounds position() when it hands a pointer event of the window on to a
// child widget; scenePosition(), the position in the window, keeps the
// fraction that a scaled screen gives.
QPoint Canvas::pointerPixel(const QMouseEvent& event) const {
    return toDrawingArea(pixelAt(mapFrom(window(), event.scenePosition())));
}

QPoint Canvas::toDrawingArea(QPoint widgetPoint) const {
    const QPoint inArea = widgetPoint - QPoint(border_, border_);
    return {unscaled(inArea.x(), scale_), unscaled(inArea.y(), scale_)};
}

void Canvas::post(const CanvasEvents& events, bool shift) {
    for (int i = 0; i < events.count; ++i) {
        Event event = canvasEvent(number_, events.events[i]);
        event.shift = shift;
        queueEvent(std::move(event));
    }
}

}  // namespace tk::qt
