#include "toolkit/qt/qt_direct_present.h"

#include "toolkit/qt/x11_put_image.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <vector>

namespace tk::qt {
namespace {

// What a window is to get at the next wait: the rectangles written, and
// the box around the canvases they lie in, all in the window's
// coordinates. A drawing writes a few rectangles, most often those of the
// last one again.
struct WaitingFlush {
    QPointer<QWidget> window;
    std::vector<QRect> written;
    QRect canvases;
};

std::vector<WaitingFlush>& waitingFlushes() {
    static std::vector<WaitingFlush> waiting;
    return waiting;
}

void addOnce(std::vector<QRect>& rects, const QRect& rect) {
    for (const QRect& known : rects) {
        if (known.contains(rect)) return;
    }
    rects.push_back(rect);
}

QRegion regionOf(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& rect : rects) region += rect;
    return region;
}

std::vector<QRect> inDevicePixels(const std::vector<QRect>& rects, const QWidget& window) {
    const int ratio = static_cast<int>(window.devicePixelRatioF());
    std::vector<QRect> scaled;
    scaled.reserve(rects.size());
    for (const QRect& rect : rects) scaled.emplace_back(rect.topLeft() * ratio, rect.size() * ratio);
    return scaled;
}

void flushWindow(QWidget& window, const WaitingFlush& flush) {
    QBackingStore* store = window.backingStore();
    QWindow* handle = window.windowHandle();
    if (store == nullptr) return;
    // Qt keeps a copy of the picture on the server, from which it repaints
    // an exposed window; painting marks the canvases for its next copy,
    // also when the window went out of sight since the drawing. The box
    // around whole canvases, so that what Qt keeps marked stays one
    // rectangle; its copy takes only what it repaints of it.
    store->beginPaint(QRegion(flush.canvases));
    store->endPaint();
    if (handle == nullptr || !handle->isExposed()) return;
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return;
    if (putToX11Window(*handle, *static_cast<const QImage*>(device), inDevicePixels(flush.written, window))) return;
    store->flush(regionOf(flush.written), handle);
}

// Where each canvas is visible, looked up again when its place or its
// window's size changes. Nothing in the editor's windows is ever placed
// over a canvas, so only those clip it.
struct KnownVisible {
    QPointer<QWidget> canvas;
    QRect geometry;
    QSize windowSize;
    QRegion visible;
};

std::vector<KnownVisible>& knownVisible() {
    static std::vector<KnownVisible> known;
    return known;
}

const QRegion& visibleRegionOf(QWidget& canvas, const QWidget& window) {
    for (KnownVisible& known : knownVisible()) {
        if (known.canvas != &canvas) continue;
        if (known.geometry != canvas.geometry() || known.windowSize != window.size()) {
            known = {&canvas, canvas.geometry(), window.size(), canvas.visibleRegion()};
        }
        return known.visible;
    }
    std::vector<KnownVisible>& known = knownVisible();
    std::erase_if(known, [](const KnownVisible& each) { return each.canvas == nullptr; });
    known.push_back({&canvas, canvas.geometry(), window.size(), canvas.visibleRegion()});
    return known.back().visible;
}

void flushWaiting() {
    std::vector<WaitingFlush>& waiting = waitingFlushes();
    for (const WaitingFlush& flush : waiting) {
        if (flush.window != nullptr) flushWindow(*flush.window, flush);
    }
    waiting.clear();
}

WaitingFlush& waitingFlushOf(QWidget* window) {
    std::vector<WaitingFlush>& waiting = waitingFlushes();
    for (WaitingFlush& flush : waiting) {
        if (flush.window == window) return flush;
    }
    // Every loop, the editor's and a dialog's alike, says so before it
    // waits.
    static QPointer<QAbstractEventDispatcher> hooked;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher != nullptr && hooked != dispatcher) {
        hooked = dispatcher;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, flushWaiting);
    }
    waiting.push_back({window, {}, {}});
    return waiting.back();
}

// Where the backing store is a picture in the program's memory that a
// flush hands on as it is. Qt's Wayland backing store trades buffers with
// the compositor at the compositor's pace; there Qt repaints as before.
bool offscreen() {
    static const bool isOffscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return isOffscreen;
}

// A native window between the canvas and its window gets its own flushes.
bool nativeBelowWindow(const QWidget& canvas, const QWidget& window) {
    for (const QWidget* widget = &canvas; widget != nullptr && widget != &window; widget = widget->parentWidget()) {
        if (widget->internalWinId() != 0) return true;
    }
    return false;
}

// The backing store's picture where our 0xFFRRGGBB words are its pixels
// and painting does not clear what it paints over first. Qt's X11 backing
// store of a window without alpha paints in the premultiplied format with
// the same depth, for speed, and leaves its pixels as they are.
QImage* storeImage(QBackingStore& store, bool onX11) {
    QPaintDevice* device = store.paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() == QImage::Format_RGB32) return image;
    return onX11 && image->format() == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

// Copies the raster's pixels under one rectangle of the widget, given in
// the widget's coordinates and inside its drawing area, to the image.
void copyPixels(QImage& image, const RasterPlacement& placement, QRect area, QPoint corner, int ratio) {
    const int factor = placement.scale * ratio;
    const QRect target = QRect((corner + area.topLeft()) * ratio, area.size() * ratio) & image.rect();
    const int rasterLeft = (corner.x() + placement.border) * ratio;
    const int rasterTop = (corner.y() + placement.border) * ratio;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const Pixel* source = placement.raster->row((y - rasterTop) / factor);
        auto* row = reinterpret_cast<Pixel*>(bits + y * stride);
        if (factor == 1) {
            std::memcpy(row + target.left(), source + (target.left() - rasterLeft),
                        static_cast<std::size_t>(target.width()) * sizeof(Pixel));
            continue;
        }
        for (int x = target.left(); x <= target.right(); ++x) row[x] = source[(x - rasterLeft) / factor];
    }
}

}  // namespace

bool presentDirectly(QWidget& canvas, const RasterPlacement& placement, QRect changed) {
    QWidget* window = canvas.window();
    QWindow* handle = window->windowHandle();
    QBackingStore* store = canvas.backingStore();
    if (handle == nullptr || store == nullptr || !handle->isExposed() || !canvas.isVisible()) return false;
    // Qt resizes the backing store to a resized window at its next repaint.
    if (store->size() != window->size() || nativeBelowWindow(canvas, *window)) return false;
    const bool onX11 = !offscreen() && x11WindowTakesOurWords(*handle);
    if (!onX11 && !offscreen()) return false;
    const qreal ratio = window->devicePixelRatioF();
    QImage* image = storeImage(*store, onX11);
    if (image == nullptr || ratio != std::round(ratio) || image->devicePixelRatio() != ratio) return false;
    const QRect drawingArea(placement.border, placement.border, placement.raster->width * placement.scale,
                            placement.raster->height * placement.scale);
    const QPoint corner = canvas.mapTo(window, QPoint(0, 0));
    WaitingFlush* flush = nullptr;
    for (const QRect& visible : visibleRegionOf(canvas, *window)) {
        const QRect area = visible & changed & drawingArea;
        if (area.isEmpty()) continue;
        copyPixels(*image, placement, area, corner, static_cast<int>(ratio));
        if (flush == nullptr) flush = &waitingFlushOf(window);
        addOnce(flush->written, area.translated(corner));
        flush->canvases |= drawingArea.translated(corner);
    }
    return true;
}

}  // namespace tk::qt
