#pragma once

#include "editor/editor_state.h"
#include "toolkit/toolkit.h"

// Draws the current glyph sixteen times enlarged with its dotted grid lines
// and lists its row bytes.
void redrawEditor(const EditorState& state);
// Sets (ink) or clears (paper) the pixel of the current glyph under the
// drawing-area position, then redraws all views; cells outside the glyph
// are ignored.
void paintUnderPointer(EditorState& state, int x, int y, bool set);
// Handles one event of the editor canvas.
void handleEditorEvent(EditorState& state, tk::CanvasEvent event);
