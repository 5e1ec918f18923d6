#pragma once

// Shows what a drawing changed on a canvas by writing its pixels straight
// into the window's backing store, where Qt would have painted the widget
// from the same raster: no paint event, no painter, no walk over the
// window's widgets. The window gets the rectangles once the program is
// about to wait again, one flush a window for all the drawings since the
// last wait, as Qt does for its own repaints.

#include <QRect>

#include "toolkit/raster.h"

class QWidget;

namespace tk::qt {

// Where a canvas shows its raster: each raster pixel as scale x scale
// pixels, from the corner (border, border) of the widget.
struct RasterPlacement {
    const Raster* raster = nullptr;
    int border = 0;
    int scale = 1;
};

// Writes the part of the raster under the widget's rectangle into its
// window's backing store and has the window get it at the next wait. False,
// with nothing done, when the window's backing store cannot take it so:
// the caller repaints the widget as usual then.
bool presentDirectly(QWidget& canvas, const RasterPlacement& placement, QRect changed);

}  // namespace tk::qt
