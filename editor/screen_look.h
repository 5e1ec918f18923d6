#pragma once

// How the colour screen's mode and colours show on the editor's pictures:
// the colour that painting uses, the look of a glyph on the grid and in the
// editor, and the palette's colours.

#include <cstdint>

#include "editor/editor_state.h"
#include "model/colour_picture.h"
#include "model/colour_screen.h"
#include "toolkit/raster.h"

bool colourMode(const EditorState& state);
// The colour a stroke of "Paint colour" or "Paint both" writes: under
// "Paint both" the colour the current glyph carries, unless a colour was
// chosen since it became current.
std::uint8_t paintingColour(const EditorState& state);
// The colour a glyph is shown in on the grid and in the editor: the colour
// it carries, else the colour chosen.
std::uint8_t shownColourOf(const EditorState& state, int code);
// The set's ink and paper, except in C64 multicolour: there a glyph shown
// in a colour with bit 3 set has the four colours of its bit pairs, and one
// in a colour without it the colour on the background.
GlyphLook glyphLook(const EditorState& state, int code);
// The eight pixels of a glyph row in the look: each pair of pixels one bit
// pair's colour when multicolour.
void lookRowPixels(const GlyphLook& look, std::uint8_t value, Pixel* out);
// Colour number index (0-15; on the Spectrum 8-15 are the bright row) of
// the mode's palette.
Colour paletteColour(model::ScreenMode mode, int index);
// The pixel word of a 0xRRGGBB colour.
Pixel pixelOfRrggbb(std::uint32_t rrggbb);
// The words the screen is drawn with, in the flash's present phase.
const model::ScreenPatterns& screenPatterns(const EditorState& state);
