/*
 * Catches handlers that write to the model without saying so in their Changed. watchWrites copies
 * the state before a handler runs, and checkEverythingReported afterwards compares that copy with
 * the state, passing over what was reported. The first unreported difference ends the program with
 * a message naming the handler. With NDEBUG defined both functions do nothing, so the copy is then
 * never filled.
 */
#include "model/history_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace model {

namespace {

bool glyphDiffers(const GlyphBytes& a, const GlyphBytes& b, int code) {
    return std::memcmp(&a[glyphOffset(code)], &b[glyphOffset(code)], glyphRows) != 0;
}

}  // namespace

// Returns a description of the first unreported difference, or an empty string when there is none.
// Reports that changed nothing are accepted.
std::string unreportedWrite(const CharacterSet& recorded, const MapCells& recordedCells, const Changed& noted,
                            const CharacterSet& set, const ScreenMap& map) {
    for (int code = 0; code < glyphCount; ++code) {
        if (!noted.glyphs.test(static_cast<std::size_t>(code)) && glyphDiffers(recorded.glyphs, set.glyphs, code))
            return "glyph " + std::to_string(code);
    }
    if (!noted.colours && (recorded.ink != set.ink || recorded.paper != set.paper)) return "the colours";
    // The flag in the loop condition covers all glyphs at once, so a reported colour change skips
    // the loop entirely.
    for (std::size_t code = 0; code < glyphCount && !noted.glyphColours; ++code) {
        if (recorded.glyphColours[code] != set.glyphColours[code] ||
            recorded.glyphColoured.test(code) != set.glyphColoured.test(code)) {
            return "the colour of glyph " + std::to_string(code);
        }
    }
    // Returning early is fine only because the map cells are the last thing compared here; a check
    // added below would be skipped.
    if (noted.mapCells) return {};
    for (std::size_t index = 0; index < map.cells.size(); ++index) {
        if (recordedCells[index] != map.cells[index]) return "map cell " + std::to_string(index);
    }
    return {};
}

std::string unreportedWrite(const WriteWatch& recorded, const Changed& noted, const CharacterSet& set,
                            const ScreenMap& map) {
    // The shared parts go first, and an empty answer means going on to the screen and the cell
    // colours, which the other overload does not look at.
    std::string write = unreportedWrite(recorded.set, recorded.cells, noted, set, map);
    if (!write.empty()) return write;
    if (!noted.screen && (recorded.mode != map.mode || !(recorded.screen == map.screen))) return "the screen";
    if (noted.cellColours) return {};
    for (std::size_t index = 0; index < map.colours.size(); ++index) {
        if (recorded.colours[index] != map.colours[index]) return "the colour of map cell " + std::to_string(index);
    }
    return {};
}

void watchWrites([[maybe_unused]] WriteWatch& watch, [[maybe_unused]] const CharacterSet& set,
                 [[maybe_unused]] const ScreenMap& map) {
#ifndef NDEBUG
    // Copies every part that the check compares; a part missing here would be compared with stale
    // values.
    watch.set = set;
    watch.cells = map.cells;
    watch.colours = map.colours;
    watch.mode = map.mode;
    watch.screen = map.screen;
#endif
}

void checkEverythingReported([[maybe_unused]] const WriteWatch& watch, [[maybe_unused]] const Changed& reported,
                             [[maybe_unused]] const CharacterSet& set, [[maybe_unused]] const ScreenMap& map,
                             [[maybe_unused]] std::string_view handler) {
#ifndef NDEBUG
    const std::string write = unreportedWrite(watch, reported, set, map);
    if (write.empty()) return;
    // A string_view need not end in a null character, so its length is passed along as the
    // precision, which printf takes as an int.
    std::fprintf(stderr, "tessery: the handler %.*s wrote %s without reporting it\n", static_cast<int>(handler.size()),
                 handler.data(), write.c_str());
    std::abort();
#endif
}

}  // namespace model
