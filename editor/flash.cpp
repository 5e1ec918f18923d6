#include "editor/flash.h"

#include "model/colour_screen.h"
#include "model/screen_map.h"
#include "toolkit/toolkit.h"

bool flashWanted(const EditorState& state) {
    if (!state.screen.showFlash || !model::isZx(state.map.mode)) return false;
    for (int x = 0; x < state.map.columns; ++x) {
        for (int y = 0; y < state.map.rows; ++y) {
            if (model::zxFlash(model::mapColour(state.map, x, y))) return true;
        }
    }
    return false;
}

void keepFlashTimer(EditorState& state) {
    const bool wanted = flashWanted(state);
    if (wanted == state.screen.flashTimer) return;
    state.screen.flashTimer = wanted;
    if (wanted) {
        tk::startTimer(flashInterval);
        return;
    }
    tk::stopTimer();
    // Nothing that shows differs by the phase once the timer is not wanted.
    state.screen.flashSwapped = false;
}

StateChange flashTick(EditorState& state) {
    // A tick that was queued before the timer stopped.
    if (!state.screen.flashTimer) return {};
    state.screen.flashSwapped = !state.screen.flashSwapped;
    StateChange change;
    change.mapPicture = true;
    return change;
}
