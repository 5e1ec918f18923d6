#pragma once

// The editor on the headless toolkit, as the headless benchmarks start it.

#include "editor/editor_state.h"

// Runs the events the script queued, until it has none left.
void runQueuedEvents(EditorState& state);
// The program after start-up, every glyph of its set given ink. The same
// state each call, started again.
EditorState& startedWithFullSet();
// Seconds per refreshAll of the program, in this run.
double refreshAllSeconds(EditorState& state);
