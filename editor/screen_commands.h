#pragma once

// The handlers of the Screen menu: the mode, the screen colours, what the
// map paints and with which colour, the glyphs' colours, the multicolour pen
// and the flash.

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "model/changed.h"
#include "model/colour_screen.h"

StateChange screenModeCommand(EditorState& state, model::ScreenMode mode);
// Asks for the colour's number in a dialog holding its present number.
model::Changed screenColourCommand(EditorState& state, model::ScreenColour which);
// Asks for the colour to paint with: a C64 colour number, or on the
// Spectrum the attribute byte.
StateChange paintColourNumberCommand(EditorState& state);
StateChange showFlashCommand(EditorState& state);
StateChange paintTargetCommand(EditorState& state, PaintTarget target);
StateChange penCommand(EditorState& state, PixelPair pen);
// Every visible cell takes the colour to paint with.
model::Changed fillScreenColourCommand(EditorState& state);
// The current glyph, or every glyph of the enabled range, carries the
// colour chosen, or carries none.
model::Changed setGlyphColourCommand(EditorState& state);
model::Changed clearGlyphColourCommand(EditorState& state);

// The largest number a colour of the mode can be, in the dialogs.
int largestColourNumber(model::ScreenMode mode);
// The number typed into a colour's dialog, if it is one from 0 to largest.
std::optional<std::uint8_t> colourNumberOf(std::string_view typed, int largest);
