#pragma once

// Earlier runs from their journals: the state and undo history rebuilt from
// the records, whether the run ended with changes not in any file, and the
// upkeep of the journal folder (old, clean and recovered runs removed, the
// whole kept under a bound).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/journal_file.h"
#include "formats/journal_records.h"
#include "model/character_set.h"
#include "model/history.h"
#include "model/screen_map.h"

namespace journal {

constexpr std::int64_t keptSeconds = 30 * 24 * 60 * 60;
constexpr std::uint64_t keptBytes = 64u << 20;
constexpr std::string_view journalExtension = ".journal";

// A run rebuilt from its records.
struct ReplayedRun {
    StartState start;
    model::CharacterSet set;
    model::ScreenMap map;
    model::History history;
    std::size_t steps = 0;  // records of changes taken: steps made, undone and redone, map sizes
    RunEnd end = RunEnd::Unknown;
    bool clean = true;     // the state equals the start or what was last saved of each part
    bool damaged = false;  // records after the last one taken were cut off or damaged
};

// The first record must be the start; a record that does not decode ends
// the replay as damage does.
std::optional<ReplayedRun> replayRecords(const std::vector<Record>& records, bool damaged);

// Whether the state is that of the start or of the last save of each part.
struct SavedState {
    model::CharacterSet set;
    model::ScreenMap map;
};
bool matchesSaved(const SavedState& saved, const model::CharacterSet& set, const model::ScreenMap& map);
void noteSaved(SavedState& saved, SavedPart part, const model::CharacterSet& set, const model::ScreenMap& map);

struct FoundRun {
    std::string file;
    std::int64_t endedAt = 0;  // the last write, seconds since 1970
    ReplayedRun run;
};

// What the folder holds: the runs that ended with changes not in any file,
// newest first, and the journals left alone, each "file: reason".
struct JournalScan {
    std::vector<FoundRun> runs;
    std::vector<std::string> leftAlone;
};

// Runs still going are passed over; journals of clean runs are removed.
JournalScan scanJournals(const std::string& folder);

// Removes the journals of ended runs older than keptSeconds, then the oldest
// until all of them together take at most keptBytes.
void cleanUpJournals(const std::string& folder, std::int64_t now);

}  // namespace journal
