#pragma once

// Operations on the colours of a screen and of glyphs. Each reports a
// change only where a value really changed.

#include <cstdint>

#include "model/changed.h"
#include "model/character_set.h"
#include "model/colour_screen.h"
#include "model/screen_map.h"

namespace model {

// A cell outside the visible part is left alone.
Changed paintMapColour(ScreenMap& map, int x, int y, std::uint8_t colour);
Changed paintMapCellAndColour(ScreenMap& map, int x, int y, std::uint8_t code, std::uint8_t colour);
// Every visible cell takes the colour.
Changed fillMapColour(ScreenMap& map, std::uint8_t colour);
Changed setScreenMode(ScreenMap& map, ScreenMode mode);
Changed setScreenColour(ScreenMap& map, ScreenColour which, std::uint8_t value);
// The glyph carries the colour from now on.
Changed setGlyphColour(CharacterSet& set, int code, std::uint8_t colour);
// The glyph carries no colour.
Changed clearGlyphColour(CharacterSet& set, int code);

}  // namespace model
