#pragma once

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Opens the map window hidden beside the main window; without it the
// editor runs on and every map drawing is skipped.
void openMapWindow(EditorState& state);
// Draws the visible map with the current set, one screen pixel per glyph
// pixel; does nothing while the map window is unavailable.
void drawMap(EditorState& state);
// After a change of cells or their colour bytes: the cells it lists, those
// alone repainted; unlisted, in a colour mode the cells that differ from what
// the canvas shows, in Plain the whole map.
void drawMapCellChanges(EditorState& state, const model::Changed& changed);
// The same after a change of the given glyphs only: the cells that show them.
void drawMapGlyphs(EditorState& state, const model::GlyphSet& glyphs);
// Fits the map window and its canvas to the map's size, draws the map and
// shows the window.
void showResizedMap(EditorState& state);
void hideMapWindow();
// Draws one cell of the map again, with the text cursor's outline when
// outlined; nothing while the canvas does not show the map.
void redrawMapCell(EditorState& state, tk::Point cell, bool outlined);
// Draws the map, first fitting the window to it when the mode's border and
// palette row came or went since it was sized.
void drawMapFitted(EditorState& state);
// Draws the palette row again, for a new colour to paint with.
void redrawPaletteRow(EditorState& state);
// Handles one event of the map canvas: a left-button stroke paints cells
// with the current code, or in a colour mode what the Screen menu chose; a
// press on the palette row chooses a colour; the middle button picks a
// cell's code and colour.
StateChange handleMapEvent(EditorState& state, const tk::Event& event);
