/*
 * Each translate function turns one raw input into zero, one or two event records, and canvasEvent
 * makes a widget event of each. Between calls the only memory is the caller's CanvasInputState: a
 * press starts the hold that a later release needs for its click, and noteEnter marks the next
 * move. The caller must keep the outer size in it current.
 */
#include "toolkit/canvas_input.h"

namespace tk {
namespace {

CanvasEvents one(CanvasEventRecord record) {
    CanvasEvents result;
    result.events[0] = record;
    result.count = 1;
    return result;
}

}  // namespace

CanvasEvents translatePress(CanvasInputState& state, int button, int x, int y, int buttonsAfter) {
    state.holding = true;
    // A press uses up the pending enter, so the next move is reported as PointerMove.
    state.entered = false;
    // Any button other than leftButton counts as the right one.
    const CanvasEvent type = button == leftButton ? CanvasEvent::LeftButtonDown : CanvasEvent::RightButtonDown;
    return one({type, x, y, buttonsAfter, 0});
}

CanvasEvents translateRelease(CanvasInputState& state, int button, int x, int y, int buttonsAfter) {
    const bool left = button == leftButton;
    CanvasEvents result = one({left ? CanvasEvent::LeftButtonUp : CanvasEvent::RightButtonUp, x, y, buttonsAfter, 0});
    // The click counts from the corner of the drawing area over the widget's
    // outer size, so a release just past the right or bottom edge of the
    // drawing area (on the border) still clicks.
    const bool within = x >= 0 && y >= 0 && x < state.outerWidth && y < state.outerHeight;
    if (state.holding && within) {
        result.events[1] = {left ? CanvasEvent::LeftClick : CanvasEvent::RightClick, x, y, buttonsAfter, 0};
        result.count = 2;
    }
    // Cleared only after the click was decided, and only with no button left, so when two buttons
    // are held both releases can click.
    if (buttonsAfter == 0) state.holding = false;
    return result;
}

CanvasEvents translateMiddlePress(int x, int y, int buttons) {
    return one({CanvasEvent::MiddleButtonDown, x, y, buttons, 0});
}

CanvasEvents translateMove(CanvasInputState& state, int x, int y, int buttons) {
    const CanvasEvent type = state.entered ? CanvasEvent::PointerEnter : CanvasEvent::PointerMove;
    state.entered = false;
    return one({type, x, y, buttons, 0});
}

void noteEnter(CanvasInputState& state) { state.entered = true; }

CanvasEvents translateKeyRelease(int key, bool autoRepeat, int x, int y, int buttons) {
    if (autoRepeat) return CanvasEvents{};
    return one({CanvasEvent::KeyUp, x, y, buttons, key});
}

Event canvasEvent(WidgetId canvas, const CanvasEventRecord& record) {
    Event event = widgetEvent(canvas, record.type);
    event.pointer = Point{record.x, record.y};
    event.buttons = record.buttons;
    event.key = record.key;
    return event;
}

}  // namespace tk
