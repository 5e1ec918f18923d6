#pragma once

// The journal's records as bytes: the state a run started from, each step
// of its undo history, undo and redo, the map's size, the notes of saves and
// how the run ended. Every record that holds glyphs, map cells or colours is
// encoded and decoded here and nowhere else, so that new data of the model
// extends this one place.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/character_set.h"
#include "model/history.h"
#include "model/screen_map.h"

namespace journal {

using Bytes = std::vector<std::uint8_t>;

enum class RecordKind : std::uint8_t {
    Start = 1,    // the state the run starts from, and what it was read from
    Step = 2,     // a step of the undo history, as it was recorded
    Undo = 3,     // the newest step not undone was taken back
    Redo = 4,     // the step undone last was made again
    MapSize = 5,  // the visible columns and rows of the map
    Saved = 6,    // a part of the state as it stands is in a file
    End = 7,      // how the run ended
};

// How a run ended; Unknown when it was killed or crashed before it could say.
enum class RunEnd : std::uint8_t { Unknown = 0, Escape = 1, Quit = 2, WindowClosed = 3, Replaced = 4 };

// What a save or an export put in a file: every glyph with the colours, or
// the map with its size.
enum class SavedPart : std::uint8_t { Glyphs = 0, Map = 1 };

struct StartState {
    std::int64_t startedAt = 0;  // seconds since 1970
    std::string source;          // the font or map file it started from, empty for none
    model::CharacterSet set;
    model::ScreenMap map;
};

struct SavedNote {
    SavedPart part = SavedPart::Glyphs;
    std::string file;
};

struct MapSize {
    int columns = 0;
    int rows = 0;
};

Bytes encodeStart(const StartState& start);
Bytes encodeStep(const model::Step& step);
Bytes encodeMapSize(MapSize size);
Bytes encodeSaved(const SavedNote& note);
Bytes encodeEnd(RunEnd how);

// Each decoder refuses bytes that are short, long or out of range.
std::optional<StartState> decodeStart(std::span<const std::uint8_t> bytes);
std::optional<model::Step> decodeStep(std::span<const std::uint8_t> bytes);
std::optional<MapSize> decodeMapSize(std::span<const std::uint8_t> bytes);
std::optional<SavedNote> decodeSaved(std::span<const std::uint8_t> bytes);
std::optional<RunEnd> decodeEnd(std::span<const std::uint8_t> bytes);

}  // namespace journal
