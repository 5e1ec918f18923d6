#pragma once

// The baseline of the Qt benchmarks: the least a Qt 6 Widgets program does
// to show a picture that follows the pointer, one 256 x 256 widget that
// repaints itself from a QImage on every move.

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

class MinimalPaintedWidget : public QWidget {
public:
    MinimalPaintedWidget() : image_(256, 256, QImage::Format_RGB32) {
        setFixedSize(256, 256);
        setMouseTracking(true);
        image_.fill(Qt::black);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        // Changes one pixel, as a paint stroke does, and repaints the widget.
        const QPoint at = event->position().toPoint();
        if (image_.rect().contains(at)) image_.setPixel(at, 0xFFFFFFFFu);
        update();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};
