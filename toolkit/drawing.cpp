// Images and drawing, the same for both backends: every picture is one of
// our rasters, and a drawing writes into it directly.

#include <map>

#include "toolkit/backend_hooks.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

std::map<ImageId, Raster>& images() {
    static std::map<ImageId, Raster> all;
    return all;
}

struct Drawing {
    Raster* target = nullptr;
    WidgetId canvas = noWidget;  // the canvas drawn on, noWidget for an image
    bool outlined = false;
    backend::Damage damage;
};

Drawing& drawing() {
    static Drawing current;
    return current;
}

// Past this many boxes one repaint of the whole canvas costs less.
constexpr std::size_t mostDamageBoxes = 64;

void noteDamage(Box box) {
    Drawing& open = drawing();
    if (open.canvas == noWidget || open.damage.whole || box.width <= 0 || box.height <= 0) return;
    if (open.damage.boxes.size() == mostDamageBoxes) {
        open.damage = backend::Damage{true, {}};
        return;
    }
    open.damage.boxes.push_back(box);
}

}  // namespace

bool createImage(ImageId image, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    images()[image] = Raster(width, height, pixelOf(rgb(0, 0, 0)));
    return true;
}

bool cutImage(ImageId image, ImageId sourceImage, Box box) {
    const auto source = images().find(sourceImage);
    if (source == images().end() || box.width <= 0 || box.height <= 0) return false;
    Raster piece = cutRaster(source->second, box);
    images()[image] = std::move(piece);
    return true;
}

void freeImage(ImageId image) {
    if (drawing().target != nullptr && drawing().canvas == noWidget) {
        const auto found = images().find(image);
        if (found != images().end() && &found->second == drawing().target) drawing() = Drawing{};
    }
    images().erase(image);
}

const Raster* imageRaster(ImageId image) {
    const auto found = images().find(image);
    return found == images().end() ? nullptr : &found->second;
}

bool startDrawingOnCanvas(WidgetId widget) {
    if (drawing().target != nullptr) return false;
    Raster* target = backend::canvasRaster(widget);
    if (target == nullptr || !backend::drawingMayStart(false, numberOf(widget))) return false;
    drawing() = Drawing{target, widget, false, {}};
    return true;
}

bool startDrawingOnImage(ImageId image) {
    if (drawing().target != nullptr) return false;
    const auto found = images().find(image);
    if (found == images().end() || !backend::drawingMayStart(true, numberOf(image))) return false;
    drawing() = Drawing{&found->second, noWidget, false, {}};
    return true;
}

void setOutlinedMode(bool outlined) { drawing().outlined = outlined; }

void drawBox(Box box, Colour colour) {
    Raster* target = drawing().target;
    if (target == nullptr) return;
    if (drawing().outlined) {
        outlineBox(*target, box, pixelOf(colour));
    } else {
        fillBox(*target, box, pixelOf(colour));
    }
    noteDamage(box);
}

void drawImage(ImageId image, int left, int top) {
    Raster* target = drawing().target;
    const Raster* source = imageRaster(image);
    if (target == nullptr || source == nullptr || source == target) return;
    drawRaster(*target, *source, left, top);
    noteDamage(Box{left, top, source->width, source->height});
}

Raster* drawingRaster() {
    drawing().damage.whole = true;
    return drawing().target;
}

Raster* drawingRaster(Box willChange) {
    noteDamage(willChange);
    return drawing().target;
}

void endDrawing() {
    const WidgetId canvas = drawing().canvas;
    const bool open = drawing().target != nullptr;
    const backend::Damage damage = std::move(drawing().damage);
    drawing() = Drawing{};
    if (open && canvas != noWidget) backend::presentCanvas(canvas, damage);
}

void releaseImages() {
    drawing() = Drawing{};
    images().clear();
}

}  // namespace tk
