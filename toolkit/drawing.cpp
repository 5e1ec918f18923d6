// Images and drawing, the same for both backends: every picture is one of
// our rasters, and a drawing writes into it directly.

#include <map>

#include "toolkit/backend_hooks.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

std::map<ImageId, Raster>& images() {
    // Created on first use. Map entries stay in place when others are added or removed, so a
    // drawing's pointer to its raster holds until that image is freed.
    static std::map<ImageId, Raster> all;
    return all;
}

// Past this many boxes one repaint of the whole canvas costs less.
constexpr std::size_t mostDrawnBoxes = 64;

}  // namespace

bool createImage(ImageId image, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // An existing image of this number is replaced by a black one.
    images()[image] = Raster(width, height, pixelOf(rgb(0, 0, 0)));
    return true;
}

bool cutImage(ImageId image, ImageId sourceImage, Box box) {
    const auto source = images().find(sourceImage);
    if (source == images().end() || box.width <= 0 || box.height <= 0) return false;
    // Cut before the map is touched, because image and sourceImage may be the same number.
    Raster piece = cutRaster(source->second, box);
    images()[image] = std::move(piece);
    return true;
}

void freeImage(ImageId image) { images().erase(image); }

const Raster* imageRaster(ImageId image) {
    const auto found = images().find(image);
    return found == images().end() ? nullptr : &found->second;
}

Drawing::Drawing(WidgetId canvas) {
    Raster* target = backend::canvasRaster(canvas);
    // A refused drawing keeps a null target_: drawBox and drawImage then do nothing and nothing is
    // presented.
    if (target == nullptr || !backend::drawingMayStart(false, numberOf(canvas))) return;
    target_ = target;
    canvas_ = canvas;
}

Drawing::Drawing(ImageId image) {
    const auto found = images().find(image);
    if (found == images().end() || !backend::drawingMayStart(true, numberOf(image))) return;
    target_ = &found->second;
}

Drawing::~Drawing() {
    if (target_ != nullptr && canvas_ != noWidget) backend::presentCanvas(canvas_, drawn_);
}

void Drawing::noteDrawn(Box box) {
    // Images are not shown themselves, so only canvas drawings collect boxes.
    if (canvas_ == noWidget || drawn_.whole || box.width <= 0 || box.height <= 0) return;
    // The 65th box drops the list and marks the whole canvas as drawn.
    if (drawn_.boxes.size() == mostDrawnBoxes) {
        drawn_ = DrawnBoxes{true, {}};
        return;
    }
    drawn_.boxes.push_back(box);
}

void Drawing::drawBox(Box box, Colour colour) {
    if (target_ == nullptr) return;
    if (outlined_) {
        outlineBox(*target_, box, pixelOf(colour));
    } else {
        fillBox(*target_, box, pixelOf(colour));
    }
    noteDrawn(box);
}

void Drawing::drawImage(ImageId image, int left, int top) {
    const Raster* source = imageRaster(image);
    // An image is not drawn onto itself.
    if (target_ == nullptr || source == nullptr || source == target_) return;
    drawRaster(*target_, *source, left, top);
    noteDrawn(Box{left, top, source->width, source->height});
}

Raster& Drawing::raster() {
    // Writes through the reference go unseen here, so the whole canvas counts as changed. The
    // drawing must have started, as target_ is dereferenced.
    drawn_.whole = true;
    return *target_;
}

Raster& Drawing::raster(Box willChange) {
    // The caller names the area before writing; changes outside it are not reported for showing.
    noteDrawn(willChange);
    return *target_;
}

void releaseImages() { images().clear(); }

}  // namespace tk
