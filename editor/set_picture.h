#pragma once

// A small picture of a whole set: its 16 x 16 glyphs at one pixel per dot,
// in its ink and paper, as lists of runs or files show it.

#include "model/character_set.h"
#include "toolkit/raster.h"

constexpr int setPictureSide = 16 * 8;

Raster setPicture(const model::CharacterSet& set);
