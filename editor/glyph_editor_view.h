#pragma once

#include "editor/editor_state.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Draws the current glyph sixteen times enlarged with its dotted grid lines
// and lists its row bytes.
void redrawEditor(EditorState& state);
// The same, repainting only the squares whose pixel differs from what the
// canvas shows; the listing is set again as by redrawEditor.
void redrawEditorChanges(EditorState& state);
// Handles one event of the editor canvas: a stroke with the left button
// sets pixels of the current glyph, with the right button alone clears them.
// A multicolour glyph's pixels are bit pairs: the left button paints the
// pen's, the right button 00.
model::Changed handleEditorEvent(EditorState& state, const tk::Event& event);
