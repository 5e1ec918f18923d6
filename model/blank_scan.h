#pragma once

// The first pass of the search for character sets: the places where eight
// equal bytes (00, or FF for an inverted set) could be a set's blank, looked
// at 64 places at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace model {

// Where a layout keeps its digit zero and its letter A, in glyphs from its
// blank: from 56 glyphs before it to 96 after.
struct Reading {
    int digitDistance = 0;
    int letterDistance = 0;
};

struct PossibleBlank {
    std::size_t place = 0;
    bool inverted = false;
    std::size_t reading = 0;  // of those asked
};

// The blanks from which, read as one of the readings, the ten digits and the
// 26 letters are each no blank and keep one row blank in all of them, the
// top or the bottom, as every set draws them. How they look is for the
// caller to judge.
std::vector<PossibleBlank> possibleBlanks(std::span<const std::uint8_t> bytes, std::span<const Reading> readings);

}  // namespace model
