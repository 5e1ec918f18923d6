/*
 * Carries out the commands for the screen's mode, its colours and painting. Commands that edit the
 * map or the set pass on the change the model functions return, while those that touch only
 * state.screen return flags for what has to be refreshed. The dialogs for a number share
 * askColourNumber, which checks the text with colourNumberOf, and the glyph colour commands share
 * one loop over the transform range.
 */
#include "editor/screen_commands.h"

#include <charconv>
#include <optional>
#include <string>

#include "editor/messages.h"
#include "editor/screen_look.h"
#include "editor/widget_values.h"
#include "model/colour_edits.h"
#include "toolkit/toolkit.h"

namespace {

// The base that commands build on: screenModeCommand adds the model's change to it and
// showFlashCommand the map picture.
StateChange checksChange(bool colourChoice) {
    StateChange change;
    change.checks = true;
    change.colourChoice = colourChoice;
    return change;
}

// The return after the switch serves a value outside the enumeration.
std::string_view colourTitle(model::ScreenColour which) {
    switch (which) {
        case model::ScreenColour::Background: return "Background colour";
        case model::ScreenColour::Background1: return "Background 1";
        case model::ScreenColour::Background2: return "Background 2";
        case model::ScreenColour::Background3: return "Background 3";
        case model::ScreenColour::Multicolour1: return "Multicolour 1";
        case model::ScreenColour::Multicolour2: return "Multicolour 2";
        case model::ScreenColour::Border: return "Border colour";
    }
    return "Colour";
}

// The number typed into the dialog, or nothing after a cancel or a message.
std::optional<std::uint8_t> askColourNumber(std::string_view title, int present, int largest) {
    const std::string label = "Colour number (0-" + std::to_string(largest) + "):";
    const std::optional<std::string> typed = tk::inputDialog(title, label, std::to_string(present));
    if (!typed) return std::nullopt;
    const std::optional<std::uint8_t> number = colourNumberOf(*typed, largest);
    // Reached only with typed text that was refused; a cancel has already returned without a
    // message.
    if (!number) reportOptionProblem(title, *typed, "is no colour number from 0 to " + std::to_string(largest));
    return number;
}

// Both ends of the range are included, so first equal to last edits one glyph. The changes are
// merged into one for the caller.
template <typename Edit>
model::Changed eachGlyphOfRange(EditorState& state, Edit edit) {
    const model::GlyphRange range = transformRange(state);
    model::Changed changed;
    for (int code = range.first; code <= range.last; ++code) changed |= edit(code);
    return changed;
}

}  // namespace

// Numbers start at 0, so a mode with 16 colours gives 15.
int largestColourNumber(model::ScreenMode mode) { return model::colourCountOf(mode) - 1; }

// Drops spaces around the number and accepts nothing else beside it: " 12 " gives 12 when largest
// is 15, while "1 2", "+5", "16" and text of spaces alone give nothing. A number too big for an
// int is refused through the error code. The caller keeps largest at 255 or below, since the
// result is narrowed to a byte.
std::optional<std::uint8_t> colourNumberOf(std::string_view typed, int largest) {
    const std::size_t first = typed.find_first_not_of(' ');
    const std::size_t last = typed.find_last_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view digits = typed.substr(first, last - first + 1);
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Comparing end with the end of the text refuses trailing characters, which from_chars itself
    // would leave unread without an error.
    if (error != std::errc{} || end != digits.data() + digits.size() || number < 0 || number > largest) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(number);
}

// The checks flag is set whatever setScreenMode returns, so the checks are brought up to date even
// when the mode stays the same.
StateChange screenModeCommand(EditorState& state, model::ScreenMode mode) {
    StateChange change = checksChange(false);
    change.model = model::setScreenMode(state.map, mode);
    return change;
}

model::Changed screenColourCommand(EditorState& state, model::ScreenColour which) {
    const int present = model::screenColour(state.map.screen, which);
    const std::optional<std::uint8_t> number =
        askColourNumber(colourTitle(which), present, largestColourNumber(state.map.mode));
    // Covers both a cancel and a refused number; the map is left as it was.
    if (!number) return model::nothing();
    return model::setScreenColour(state.map, which, *number);
}

StateChange paintColourNumberCommand(EditorState& state) {
    // On the Spectrum the colour to paint with is a whole attribute byte.
    const int largest = model::isZx(state.map.mode) ? 255 : largestColourNumber(state.map.mode);
    const std::optional<std::uint8_t> number = askColourNumber("Colour to paint", state.screen.colour, largest);
    if (!number) return {};
    state.screen.colour = *number;
    state.screen.colourChosen = true;
    StateChange change;
    change.colourChoice = true;
    return change;
}

// Clearing flashSwapped on each switch, on or off, makes the picture start again from the
// unswapped phase.
StateChange showFlashCommand(EditorState& state) {
    state.screen.showFlash = !state.screen.showFlash;
    state.screen.flashSwapped = false;
    StateChange change = checksChange(false);
    change.mapPicture = true;
    return change;
}

// Unlike the pen, a new target also raises colourChoice.
StateChange paintTargetCommand(EditorState& state, PaintTarget target) {
    state.screen.target = target;
    return checksChange(true);
}

StateChange penCommand(EditorState& state, PixelPair pen) {
    state.screen.pen = pen;
    return checksChange(false);
}

model::Changed fillScreenColourCommand(EditorState& state) {
    return model::fillMapColour(state.map, paintingColour(state));
}

// Reads the colour once before the loop, so each glyph of the range gets the same one.
model::Changed setGlyphColourCommand(EditorState& state) {
    const std::uint8_t colour = state.screen.colour;
    return eachGlyphOfRange(state,
                            [&state, colour](int code) { return model::setGlyphColour(state.set, code, colour); });
}

model::Changed clearGlyphColourCommand(EditorState& state) {
    return eachGlyphOfRange(state, [&state](int code) { return model::clearGlyphColour(state.set, code); });
}
