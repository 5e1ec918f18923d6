#pragma once

// The handlers of the commands that edit the set, the range and the map.

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "model/builtin_sets.h"
#include "model/changed.h"
#include "model/glyph_transforms.h"

// The current glyph, or every glyph of the enabled range.
model::Changed transformCommand(EditorState& state, model::GlyphTransform kind);
model::Changed eraseCharsetCommand(EditorState& state);
// Copies the range to the current glyph and on; refused with a message when
// the current glyph lies inside the range.
model::Changed copyRangeToCurrentCommand(EditorState& state);
// The begin or end of the range becomes the current code.
StateChange setBeginRangeCommand(EditorState& state);
StateChange setEndRangeCommand(EditorState& state);
StateChange dragModeSwapCommand(EditorState& state);
StateChange dragModeCopyCommand(EditorState& state);
// Whether drags swap or copy: the check marks of the two commands.
bool swapping(const EditorState& state);
bool copying(const EditorState& state);
model::Changed mapSizeCommand(EditorState& state, int columns, int rows);
model::Changed fillMapCommand(EditorState& state);
model::Changed builtInSetCommand(EditorState& state, model::BuiltIn which);
