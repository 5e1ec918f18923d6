#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "toolkit/toolkit.h"

std::int32_t mapCell(const EditorState& state, int x, int y);
void setMapCell(EditorState& state, int x, int y, std::int32_t code);

// Fills every cell with the ramp x + y and sets the start size 40 x 24.
void initScreenMap(EditorState& state);
// Opens the map window hidden beside the main window; without it the
// editor runs on and every map drawing is skipped.
void openMapWindow(EditorState& state);
// Draws the visible map with the current set, one screen pixel per glyph
// pixel; does nothing while the map window is unavailable.
void drawMap(const EditorState& state);
void setMapSize(EditorState& state, int columns, int rows);
void fillMap(EditorState& state);
void paintMapCell(EditorState& state, tk::CanvasEvent type);
void hideMapWindow();
