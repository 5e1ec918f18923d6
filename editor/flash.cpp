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

// The text cursor blinks on the same timer, in the same half seconds.
void keepFlashTimer(EditorState& state) {
    // Nothing that shows differs by the phase while the flash is not wanted.
    if (!flashWanted(state)) state.screen.flashSwapped = false;
    if (!state.view.typing) state.view.cursorHidden = false;
    const bool wanted = flashWanted(state) || state.view.typing;
    if (wanted == state.screen.flashTimer) return;
    state.screen.flashTimer = wanted;
    if (wanted) {
        tk::startTimer(flashInterval);
        return;
    }
    tk::stopTimer();
}

StateChange flashTick(EditorState& state) {
    // A tick that was queued before the timer stopped.
    if (!state.screen.flashTimer) return {};
    StateChange change;
    if (state.view.typing) state.view.cursorHidden = !state.view.cursorHidden;
    if (!flashWanted(state)) return change;
    state.screen.flashSwapped = !state.screen.flashSwapped;
    change.mapPicture = true;
    return change;
}
