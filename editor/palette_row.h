#pragma once

// The row of the palette's colours under the map in a colour mode: it shows
// the mode's sixteen colours with the colour to paint with marked, and a
// click on it chooses the colour.

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "toolkit/raster.h"

void drawPaletteRow(Raster& canvas, const EditorState& state);
// A press on swatch index: on the C64 the colour; on the Spectrum the left
// button the ink and the right button the paper, each with the brightness
// of the row's half it lies in.
StateChange chooseSwatch(EditorState& state, int index, bool rightButton);
