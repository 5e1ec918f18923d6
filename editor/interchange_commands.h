#pragma once

// Import and export in the formats of other machines and programs (C64
// programs, PSF and BDF fonts, PNG sheets, C and assembler source).

#include "editor/editor_state.h"
#include "model/changed.h"

// Reads a file in any format that imports into the set from the current
// glyph on, clamped at the last glyph; the content decides the format, else
// the name's ending.
model::Changed importCommand(EditorState& state);

// Writes the whole set, or the range when it is ticked, in the format that
// the name's extension or the chosen filter decides.
model::Changed exportCommand(EditorState& state);
