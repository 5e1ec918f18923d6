#include "editor/stroke.h"

void endStrokeOnRelease(EditorState& state, tk::WidgetId canvas, tk::CanvasEvent type) {
    const bool release = type == tk::CanvasEvent::LeftButtonUp || type == tk::CanvasEvent::RightButtonUp;
    if (release && tk::buttonsHeld() == 0 && state.stroke.canvas == canvas) state.stroke = Stroke{};
}

bool strokeOpen(const EditorState& state) { return state.stroke.canvas != tk::noWidget; }
