/*
 * Ends a stroke by putting a default Stroke in its place; a canvas other than noWidget means one
 * is open.
 */
#include "editor/stroke.h"

void endStrokeOnRelease(EditorState& state, const tk::Event& event) {
    const bool release = event.type == tk::CanvasEvent::LeftButtonUp || event.type == tk::CanvasEvent::RightButtonUp;
    if (release && event.buttons == 0 && state.stroke.canvas == event.widget) state.stroke = Stroke{};
}

bool strokeOpen(const EditorState& state) { return state.stroke.canvas != tk::noWidget; }
