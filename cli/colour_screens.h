#pragma once

// The set and screen that render and export-screen draw or write: a
// project's, with what the options give put over it, or a map file's.

#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/glyph_sets.h"
#include "model/character_set.h"
#include "model/screen_map.h"

struct LoadedScreen {
    model::CharacterSet set;
    model::ScreenMap map;
};

// Whether the input and options give a screen: a map file, or a project
// that holds one.
bool givesScreen(const LoadedSet& loaded, const ScreenOptions& options);

// The screen, or nothing after reporting a map or colour file that cannot
// be read. The colour file holds a byte per visible cell, top row first; a
// short one fills the leading cells.
std::optional<LoadedScreen> loadScreen(const LoadedSet& loaded, const ScreenOptions& options);
