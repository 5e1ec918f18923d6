#pragma once

#include "core/editor_state.h"

// Draws the visible map with the current set, one screen pixel per glyph
// pixel; does nothing while the map window is unavailable.
void drawMap(const EditorState& state);
