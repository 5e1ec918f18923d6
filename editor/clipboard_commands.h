#pragma once

// Copy and paste of glyphs through the system clipboard, in three forms at
// once: our own type with the bytes exactly, text of C numbers one glyph to a
// line, and a picture of the glyphs side by side.

#include <string_view>

#include "editor/editor_state.h"
#include "model/changed.h"

inline constexpr std::string_view glyphsClipboardType = "application/x-tessery-glyphs";

// The current glyph, or the glyphs of the enabled range.
model::Changed copyCommand(EditorState& state);
// Writes what the clipboard holds from the current glyph on, as far as the
// set reaches: our own type first, else text of numbers, else a picture.
// A form beyond what an import reads (16 MiB, 4096 pixels a side) is
// refused with a message, and nothing changes.
model::Changed pasteCommand(EditorState& state);
