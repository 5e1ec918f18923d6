#pragma once

// Turns the raw pointer and key input of one canvas into the canvas events
// of the toolkit, the same way in both backends: the press holds the
// pointer until no button is down, an up inside the canvas's outer size is
// followed by a click, the first move after entering is reported as
// PointerEnter, and keys are reported on release only, never on auto-repeat.

#include "toolkit/toolkit.h"

namespace tk {

struct CanvasEventRecord {
    CanvasEvent type = CanvasEvent::Other;
    int x = 0;  // drawing-area pixels
    int y = 0;
    int buttons = 0;
    int key = 0;
};

struct CanvasEvents {
    CanvasEventRecord events[2];
    int count = 0;
};

struct CanvasInputState {
    int outerWidth = 0;  // outer size of the widget, border included
    int outerHeight = 0;
    bool holding = false;  // a press on this canvas holds the pointer
    bool entered = false;  // the pointer entered and has not moved since
};

// button is leftButton or rightButton; buttonsAfter is the set of buttons
// held once this press or release has taken effect.
CanvasEvents translatePress(CanvasInputState& state, int button, int x, int y, int buttonsAfter);
CanvasEvents translateRelease(CanvasInputState& state, int button, int x, int y, int buttonsAfter);
// The middle button's press, which leaves the other buttons' state alone.
CanvasEvents translateMiddlePress(int x, int y, int buttons);
CanvasEvents translateMove(CanvasInputState& state, int x, int y, int buttons);
void noteEnter(CanvasInputState& state);
CanvasEvents translateKeyRelease(int key, bool autoRepeat, int x, int y, int buttons);
// A pointer coordinate of the shown (scaled) canvas in the raster's pixels,
// truncated toward zero as the views count cells.
constexpr int unscaled(int coordinate, int factor) { return factor <= 1 ? coordinate : coordinate / factor; }
// The widget event of one translated record, carrying its values.
Event canvasEvent(WidgetId canvas, const CanvasEventRecord& record);

}  // namespace tk
