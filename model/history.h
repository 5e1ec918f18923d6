#pragma once

// The undo history: the steps that changed glyphs, map cells or colours, each
// kept as the bits that it flipped, so that one walk applies it either way.
// The history holds a copy of the state after its last step; what a handler
// reports as changed is measured against that copy, so that only bytes that
// really differ make a step and a gesture of many events makes one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/changed.h"
#include "model/character_set.h"
#include "model/screen_map.h"

namespace model {

constexpr std::size_t historyLimit = 1000;

struct GlyphFlip {
    std::uint8_t code = 0;
    std::array<std::uint8_t, glyphRows> rows{};  // before XOR after
};

struct CellFlip {
    std::uint16_t index = 0;  // into ScreenMap::cells
    std::int32_t code = 0;    // before XOR after
};

struct Step {
    std::vector<GlyphFlip> glyphs;
    std::vector<CellFlip> cells;
    Colour ink = 0;  // before XOR after
    Colour paper = 0;
};

using MapCells = decltype(ScreenMap::cells);

struct History {
    CharacterSet recordedSet;  // the state after the newest step not undone
    MapCells recordedCells{};
    Changed pending;  // written since then, not yet a step
    std::deque<Step> steps;
    std::size_t undone = 0;  // the newest steps, taken back by undo
    std::uint64_t made = 0;  // steps made since the start, so that a follower such as the journal sees new ones
};

// The state that the first undo can reach; forgets every step.
void startHistory(History& history, const CharacterSet& set, const ScreenMap& map);
// Notes what a handler wrote, for the next step.
void noteChange(History& history, const Changed& changed);
// Makes one step of everything noted that differs from the recorded state;
// false when nothing does. A step drops what could be redone, and the oldest
// step beyond the limit.
bool recordStep(History& history, const CharacterSet& set, const ScreenMap& map);
// Whether something noted differs from the recorded state, so that the next
// step would hold it: what an open stroke painted so far.
bool changedSinceStep(const History& history, const CharacterSet& set, const ScreenMap& map);
// A step to take back, or a change noted since the last one.
bool canUndo(const History& history, const CharacterSet& set, const ScreenMap& map);
// A step taken back, and no change noted since that would drop it.
bool canRedo(const History& history, const CharacterSet& set, const ScreenMap& map);
// Records what is noted, then puts the state back as it was before the
// newest step; says what it wrote.
Changed undoStep(History& history, CharacterSet& set, ScreenMap& map);
// Records what is noted, then puts the state as it was after the step that
// undo took back last, if recording left it to redo.
Changed redoStep(History& history, CharacterSet& set, ScreenMap& map);
// The memory that the steps hold, the history's own record included.
std::size_t historyBytes(const History& history);

}  // namespace model
