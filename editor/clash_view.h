#pragma once

// The marks of clash_marks.h on the map canvas.

#include <vector>

#include "editor/editor_state.h"
#include "model/picture_conversion.h"
#include "toolkit/toolkit.h"

ClashMarks clashMarksOf(const model::Conversion& conversion);
// The marks that still hold (see clash_marks.h).
std::vector<ClashMark> heldClashMarks(const EditorState& state);
// Outlines each held mark's cell, every other pixel red and the others
// white, so that it shows on every colour; only the marked cells' boxes.
void drawClashMarks(tk::Drawing& drawing, const EditorState& state);
