#pragma once

// The character sets built into the editor, with their colours.

#include <cstdint>
#include <span>

#include "model/changed.h"
#include "model/character_set.h"

namespace model {

enum class BuiltIn { IbmPcCga, C64Caps, AtariXl, IbmPc866, ZxSpectrum, Zx80, Microsha, JupiterAce };

struct BuiltInSet {
    BuiltIn which;
    std::span<const std::uint8_t> table;
    bool inverseCopies;  // the inverse of the table follows it in the set
    Colour ink;
    Colour paper;
};

const BuiltInSet& builtInSet(BuiltIn which);

// Copies the set's table from code 0 on, adds the inverse copies where the
// set has them and takes its colours; the glyphs past them keep theirs.
Changed loadBuiltInSet(CharacterSet& set, BuiltIn which);

}  // namespace model
