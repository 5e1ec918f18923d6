#pragma once

// A check of the handlers against the history: what a handler wrote and
// did not report would be left out of the undo step and of the redraw.

#include <string>
#include <string_view>

#include "model/character_set.h"
#include "model/history.h"
#include "model/screen_map.h"

namespace model {

// The first glyph, colour or map cell that differs from the history's
// record without being noted as changed, as "glyph 65", "the colours" or
// "map cell 81"; empty when every difference is noted.
std::string unreportedWrite(const History& history, const CharacterSet& set, const ScreenMap& map);

// In a debug build, ends the program at once with a message naming the
// handler when it left an unreported write; does nothing in a release build.
void checkEverythingReported(const History& history, const CharacterSet& set, const ScreenMap& map,
                             std::string_view handler);

}  // namespace model
