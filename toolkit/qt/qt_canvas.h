#pragma once

// A canvas: a widget that shows its back buffer (one of our rasters) 1:1,
// optionally inside a 2-pixel sunken border, and turns Qt's pointer and key
// input into canvas events through the shared rules of canvas_input.

#include <QWidget>
#include <optional>

#include "toolkit/backend_hooks.h"
#include "toolkit/canvas_input.h"
#include "toolkit/raster.h"
#include "toolkit/toolkit.h"

namespace tk::qt {

class Canvas : public QWidget {
public:
    Canvas(WidgetId number, CanvasOptions options, QWidget* parent);

    Raster& raster() { return raster_; }
    bool holdsPointer() const { return input_.holding; }
    // Places the canvas by its outer box, border included.
    void placeOuter(Box outer);
    // Places the canvas so that its drawing area has the box's size; the
    // border, if any, comes on top of that.
    void placeDrawingArea(Box box);
    // Asks Qt to repaint what a drawing wrote, and nothing else.
    void repaintDamage(const backend::Damage& damage);
    // Shows each pixel of the raster as factor x factor screen pixels.
    void setScale(int factor);
    // A pointer move while the canvas holds the pointer, at a position in
    // its window, with the buttons held (leftButton, rightButton).
    void takeMotion(QPointF inWindow, int buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void press(QMouseEvent* event);
    QPoint pointerPixel(const QMouseEvent& event) const;
    QPoint toDrawingArea(QPoint widgetPoint) const;
    QRect shownArea() const;
    void showChanged(QRect changed);
    void paintScaled(QPainter& painter, const QImage& view, QRect exposed) const;
    void postKeyDown(const QKeyEvent& event);
    void post(const CanvasEvents& events, bool shift = false);

    WidgetId number_;
    int border_;
    bool takesText_;
    int scale_ = 1;
    Box placed_;  // the outer box asked for, in the raster's pixels
    Raster raster_;
    CanvasInputState input_;
    bool paintedSinceShown_ = false;
    std::optional<QPointF> lastTaken_;  // the last move taken past Qt
};

// The logical pixel that holds a pointer position. At a scale factor other
// than 1 positions have fractions; they are truncated toward the top-left,
// as the geometry of the views counts, where rounding would give the last
// physical pixel of a cell to the next cell.
QPoint pixelAt(QPointF position);

// Our key code of a Qt key: arrows, Insert and Delete as listed in
// toolkit.h, letters and digits as their upper-case ASCII codes, else 0.
int keyCodeOf(int qtKey);
// Our key code of a Qt key that a canvas taking text reports as KeyDown
// beside its text: arrows, Backspace, Return (either), Home, End, Insert
// and Delete, else 0.
int typingKeyOf(int qtKey);

}  // namespace tk::qt
