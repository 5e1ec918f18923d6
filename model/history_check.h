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
};

// The first glyph, colour or map cell that differs from the record without
// being noted as changed, as "glyph 65", "the colours" or "map cell 81";
// empty when every difference is noted.
std::string unreportedWrite(const CharacterSet& recordedSet, const MapCells& recordedCells, const Changed& noted,
                            const CharacterSet& set, const ScreenMap& map);

// In a debug build, keeps the model as it is before a handler runs; does
// nothing in a release build.
void watchWrites(WriteWatch& watch, const CharacterSet& set, const ScreenMap& map);
// In a debug build, ends the program at once with a message naming the
// handler when it wrote something since watchWrites that it did not report;
// does nothing in a release build.
void checkEverythingReported(const WriteWatch& watch, const Changed& reported, const CharacterSet& set,
                             const ScreenMap& map, std::string_view handler);

}  // namespace model
