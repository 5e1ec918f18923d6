#pragma once

#include "editor/editor_state.h"

// Builds the menu bar with the check marks the state ticks and the
// shortcuts, then the pop-up menu, all from the command table.
void buildMenus(EditorState& state);
// Greys the items that the state leaves disabled and, with checks, sets
// every check mark from the state. An item keeps what it was last given
// when that has not changed: this runs after every event.
void showCommandStates(EditorState& state, bool checks);
// The shortcuts of the Edit, Formats, Screen and View menus in the map
// window too, once it is open.
void addMapWindowShortcuts();
