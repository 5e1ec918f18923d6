#pragma once

// The handlers of the commands that edit the set, the range and the map.

#include "editor/editor_state.h"
#include "model/builtin_sets.h"
#include "model/changed.h"
#include "model/glyph_transforms.h"

// The current glyph, or every glyph of the enabled range.
model::Changed transformCommand(EditorState& state, model::GlyphTransform kind);
model::Changed eraseCharsetCommand(EditorState& state);
// Copies the range to the current glyph and on; refused with a message when
// the current glyph lies inside the range.
model::Changed copyRangeToCurrentCommand(EditorState& state);
model::Changed setBeginRangeCommand(EditorState& state);
model::Changed setEndRangeCommand(EditorState& state);
model::Changed dragModeSwapCommand(EditorState& state);
model::Changed dragModeCopyCommand(EditorState& state);
model::Changed mapSizeCommand(EditorState& state, int columns, int rows);
model::Changed fillMapCommand(EditorState& state);
model::Changed builtInSetCommand(EditorState& state, model::BuiltIn which);
