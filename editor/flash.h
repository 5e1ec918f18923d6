#pragma once

// The Spectrum's flash as "Show flash" shows it: the ink and paper of
// flashing cells swapped twice a second, by the toolkit's timer, which runs
// only while it is ticked and a flashing cell is visible.

#include "editor/editor_state.h"
#include "editor/state_change.h"

// Half a second of each phase.
constexpr int flashInterval = 500;

bool flashWanted(const EditorState& state);
// Starts or stops the timer as the state now wants it; called by the
// dispatcher after every handler.
void keepFlashTimer(EditorState& state);
// A tick of the timer: the other phase of the flash and of the text
// cursor's blink.
StateChange flashTick(EditorState& state);
