#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/editor_state.h"

struct BuiltInSet {
    int command;
    std::string_view caption;
    std::span<const std::uint8_t> table;
    bool inverseCopies;  // the inverse of the table follows it in the set
    Colour ink;
    Colour paper;
};

// The set of a menu command 25..32, nullptr for any other number.
const BuiltInSet* builtInSet(int command);

// Copies the set to the glyph buffer from code 0 on, adds the inverse copies
// where the set has them, takes its colours and redraws all views.
void loadBuiltInSet(EditorState& state, int command);
