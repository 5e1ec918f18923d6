#pragma once

// Paint strokes on the glyph editor and the map. A stroke opens with a
// button-down on the canvas and ends with the button-up that leaves no
// button held; the press holds the pointer, so that button-up reaches the
// same canvas wherever it happens.

#include "editor/editor_state.h"
#include "model/changed.h"
#include "model/line.h"
#include "toolkit/toolkit.h"

// Paints up to the position of the event, as part of the stroke on the canvas: a press paints its own position and
// opens the stroke; a move paints the straight line from the stroke's last
// position to its own (its own position alone when no stroke is open on the
// canvas). Pointer motions that queue up arrive merged, far apart; the line
// paints the path between them. paint(x, y) applies the canvas's rule to one
// position in canvas pixels and says what it changed.
template <typename Paint>
model::Changed strokeTo(EditorState& state, const tk::Event& event, bool press, Paint paint) {
    const tk::WidgetId canvas = event.widget;
    const model::Point to{event.pointer.x, event.pointer.y};
    const bool continuing = !press && state.stroke.canvas == canvas;
    const model::Point from = continuing ? model::Point{state.stroke.lastX, state.stroke.lastY} : to;
    state.stroke = Stroke{canvas, to.x, to.y};
    model::Changed changed;
    for (const model::Point point : model::lineAfter(from, to)) changed |= paint(point.x, point.y);
    return changed;
}

// Ends the stroke on the canvas at a button-up that leaves no button held.
void endStrokeOnRelease(EditorState& state, const tk::Event& event);

bool strokeOpen(const EditorState& state);
