#pragma once

// Typing into the map: each character becomes the code it has in the
// current set's machine, written at the text cursor, which then moves on
// along the row and on to the next.

#include <string_view>

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "toolkit/toolkit.h"

// Writes the text from the text cursor on, a line feed going to the start
// of the next row; characters the set has no code for are passed over. It
// stops once the last visible cell is written.
model::Changed typeText(EditorState& state, std::string_view text);
// A key pressed on the map canvas while typing: printable text, the arrows,
// Home, End, Backspace and Return.
StateChange typingKey(EditorState& state, const tk::Event& event);
// Whether the key of the event writes into the map, so that it goes on the
// same run of typing, one step of undo.
bool typesIntoMap(const tk::Event& event);
// Moves the text cursor to a cell, kept inside the visible map.
void placeTextCursor(EditorState& state, int column, int row);
