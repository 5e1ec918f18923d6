#pragma once

// The baseline of the Qt benchmarks: the least a Qt 6 Widgets program does
// to show a picture that follows the pointer, one 256 x 256 widget that
// repaints itself from a QImage on every move. Made to repaint only what
// changed, a held left button sets the pixel under the pointer and a held
// right button clears it, and only that pixel is repainted when it changed.

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

class MinimalPaintedWidget : public QWidget {
public:
    explicit MinimalPaintedWidget(bool changedOnly = false)
        : image_(256, 256, QImage::Format_RGB32), changedOnly_(changedOnly) {
        setFixedSize(256, 256);
        setMouseTracking(true);
        image_.fill(Qt::black);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        // Changes one pixel, as a paint stroke does, and repaints the widget.
        const QPoint at = event->position().toPoint();
        if (changedOnly_) {
            paintChanged(at, event->buttons());
            return;
        }
        if (image_.rect().contains(at)) image_.setPixel(at, 0xFFFFFFFFu);
        update();
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (changedOnly_) {
            painter.drawImage(event->rect(), image_, event->rect());
            return;
        }
        painter.drawImage(0, 0, image_);
    }

private:
    void paintChanged(QPoint at, Qt::MouseButtons buttons) {
        if (!image_.rect().contains(at) || (buttons & (Qt::LeftButton | Qt::RightButton)) == 0) return;
        const QRgb colour = buttons.testFlag(Qt::LeftButton) ? 0xFFFFFFFFu : 0xFF000000u;
        if (image_.pixel(at) == colour) return;
        image_.setPixel(at, colour);
        update(QRect(at, QSize(1, 1)));
    }

    QImage image_;
    bool changedOnly_ = false;
};
