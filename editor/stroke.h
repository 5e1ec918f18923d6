#pragma once

// Paint strokes on the glyph editor and the map. A stroke opens with a
// button-down on the canvas and ends with the button-up that leaves no
// button held; the press holds the pointer, so that button-up reaches the
// same canvas wherever it happens.

#include "editor/editor_state.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Paints at the position of the event that the toolkit returned last, as
// part of the stroke on the canvas (opened by a press, or by a move with a
// button held when none is open). paint(x, y) applies the canvas's rule to
// one position in canvas pixels and says what it changed.
template <typename Paint>
model::Changed strokeTo(EditorState& state, tk::WidgetId canvas, bool press, Paint paint) {
    (void)press;
    const int x = tk::pointerX();
    const int y = tk::pointerY();
    state.stroke = Stroke{canvas, x, y};
    return paint(x, y);
}

// Ends the stroke on the canvas at a button-up that leaves no button held.
void endStrokeOnRelease(EditorState& state, tk::WidgetId canvas, tk::CanvasEvent type);

bool strokeOpen(const EditorState& state);
