#pragma once

// What the drawing and image code shared by both backends needs from the
// backend in use. Only the backends include this.

#include <vector>

#include "toolkit/raster.h"
#include "toolkit/toolkit.h"

namespace tk::backend {

using Damage = DrawnBoxes;

// The back buffer of a canvas, nullptr when the widget is no canvas.
Raster* canvasRaster(WidgetId widget);
// Shows what a drawing on a canvas wrote, once it ended.
void presentCanvas(WidgetId widget, const Damage& damage);
// Whether a drawing on this canvas or image may start now.
bool drawingMayStart(bool onImage, int number);

}  // namespace tk::backend

namespace tk {

// Frees all images; part of releaseAll.
void releaseImages();

}  // namespace tk
