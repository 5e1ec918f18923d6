#pragma once

// A check of the handlers: what a handler wrote and did not report would
// be left out of the undo step and of the redraw.

#include <string>
#include <string_view>

#include "model/character_set.h"
#include "model/history.h"
#include "model/screen_map.h"

namespace model {

// The model as it was before a handler ran.
struct WriteWatch {
    CharacterSet set;
    MapCells cells{};
    MapColours colours{};
    ScreenMode mode = ScreenMode::Plain;
    ScreenColours screen;
};

// The first glyph, colour, glyph's colour or map cell that differs from the
// record without being noted as changed, as "glyph 65", "the colours",
// "the colour of glyph 65" or "map cell 81"; empty when every difference is
// noted.
std::string unreportedWrite(const CharacterSet& recordedSet, const MapCells& recordedCells, const Changed& noted,
                            const CharacterSet& set, const ScreenMap& map);
// The same, and then the colour byte of a map cell ("the colour of map cell
// 81") and the screen's mode or colours ("the screen").
std::string unreportedWrite(const WriteWatch& recorded, const Changed& noted, const CharacterSet& set,
                            const ScreenMap& map);

// In a debug build, keeps the model as it is before a handler runs; does
// nothing in a release build.
void watchWrites(WriteWatch& watch, const CharacterSet& set, const ScreenMap& map);
// In a debug build, ends the program at once with a message naming the
// handler when it wrote something since watchWrites that it did not report;
// does nothing in a release build.
void checkEverythingReported(const WriteWatch& watch, const Changed& reported, const CharacterSet& set,
                             const ScreenMap& map, std::string_view handler);

}  // namespace model
