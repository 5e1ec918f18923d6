#pragma once

// The "View" menu: the map's zoom, typing into the map, the range shown in
// the grid, the position line, the map window at hand and a line of text
// written into the map.

#include "editor/editor_state.h"
#include "editor/state_change.h"

StateChange mapZoomCommand(EditorState& state, int zoom);
bool zoomIs(const EditorState& state, int zoom);
bool zoomAvailable(const EditorState& state, int zoom);
StateChange typeIntoMapCommand(EditorState& state);
StateChange showRangeCommand(EditorState& state);
StateChange showPositionCommand(EditorState& state);
StateChange characterMapCommand(EditorState& state);
bool mapWindowAvailable(const EditorState& state);
StateChange previewTextCommand(EditorState& state);
// Paste: while typing, from the map window, the clipboard's text is typed
// into the map; anywhere else the glyphs are pasted.
StateChange pasteOrTypeCommand(EditorState& state);

// The text of the position line for the cell under the pointer.
std::string positionText(const EditorState& state);
// After every handler: the text cursor's outline where the state has it,
// and the position line's text; mapDrawn says the map may have been drawn
// over the outline.
void showViewState(EditorState& state, const StateChange& change, bool mapDrawn);
// Makes one step of undo of the typing since the run began.
void endTypingRun(EditorState& state);
