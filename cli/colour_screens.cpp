/*
 * Builds a screen in layers, each over the one before: the project, the map file's codes and size,
 * the colour file, then the mode and screen colours from the options. The order matters, since the
 * colour bytes are placed by the map's final width. The work is done on a copy of the loaded set.
 */
#include "cli/colour_screens.h"

#include <algorithm>

#include "cli/arguments.h"
#include "cli/screen_maps.h"
#include "cli/streams.h"
#include "formats/project_file.h"

namespace {

bool readColourMap(const std::string& name, model::ScreenMap& map) {
    const formats::Outcome<std::vector<std::uint8_t>> read = readInput(name);
    if (!read.ok()) {
        reportInput(read.problem());
        return false;
    }
    const std::vector<std::uint8_t>& bytes = read.value();
    if (bytes.empty()) {
        reportInput(name, "The colour file is empty.");
        return false;
    }
    // Surplus bytes are ignored, and a short file leaves the remaining cells as they were. With 40
    // columns, byte 85 goes to column 5 of row 2.
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(map.columns * map.rows));
    for (std::size_t i = 0; i < count; ++i) {
        model::setMapColour(map, static_cast<int>(i) % map.columns, static_cast<int>(i) / map.columns, bytes[i]);
    }
    return true;
}

// The options' mode and screen colours over the map's; they were checked
// while parsing.
void putLook(const ScreenOptions& options, model::ScreenMap& map) {
    if (!options.mode.empty()) map.mode = *parseScreenMode(options.mode);
    // The index serves both as the place in the options and as the ScreenColour value, so the two
    // orders must stay the same. An empty text keeps the map's colour.
    for (int c = 0; c < model::screenColourCount; ++c) {
        const std::string& given = options.colours[static_cast<std::size_t>(c)];
        if (given.empty()) continue;
        model::setScreenColourValue(map.screen, static_cast<model::ScreenColour>(c), *parseScreenColour(given));
    }
}

}  // namespace

bool givesScreen(const LoadedSet& loaded, const ScreenOptions& options) {
    return !options.map.empty() || (loaded.project && loaded.project->screen);
}

std::optional<LoadedScreen> loadScreen(const LoadedSet& loaded, const ScreenOptions& options) {
    LoadedScreen screen{loaded.set, {}};
    if (loaded.project) formats::applyProject(*loaded.project, screen.set, screen.map);
    if (!options.map.empty()) {
        const std::optional<model::ScreenMap> codes = loadMap(options.map, options.mapSize);
        if (!codes) return std::nullopt;
        // Only cells and size are taken from the map file, so the mode and screen colours a
        // project set remain.
        screen.map.cells = codes->cells;
        model::resizeMap(screen.map, codes->columns, codes->rows);
    }
    if (!options.colourMap.empty() && !readColourMap(options.colourMap, screen.map)) return std::nullopt;
    putLook(options, screen.map);
    return screen;
}
