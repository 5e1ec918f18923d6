#pragma once

// Formats > Picture to Screen...: a PNG picture made into glyphs, the map's
// codes and colour bytes, the screen's mode and colours, as one step.

#include <optional>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/state_change.h"

// What the options dialog takes: the first code, at most how many glyphs,
// and "keep" to keep the set's glyphs, as "0 256" or "0 256 keep".
struct PictureOptions {
    int at = 0;
    int max = 256;
    bool keepSet = false;
};
std::optional<PictureOptions> parsePictureOptions(std::string_view text);

// Asks for the picture, then the options, then the mode from the picture
// drawn in each; the map window marks the cells that clashed and a message
// lists them.
StateChange pictureToScreenCommand(EditorState& state);
