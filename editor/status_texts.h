#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "model/character_set.h"

// "65($41)'A'": decimal, hexadecimal, and the character from code 32 on.
std::string codeText(std::uint8_t code);
// "65:A": decimal, and the character from code 32 on.
std::string labelText(std::uint8_t code);
// The eight row bytes of a glyph as "0,24,60,102,126,102,102,0".
std::string rowListing(const model::GlyphBytes& glyphs, int code);

// The caption of the main window: the base title and the current code.
void updateCaption(const EditorState& state);
// Rewrites both range labels from the range's two ends.
void updateRangeLabels(const EditorState& state);
