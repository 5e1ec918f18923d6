#pragma once

// The journal of the running program: opened at start-up, fed from the one
// place that records undo steps, told of saves and exports, and ended on
// every quit path. A journal that cannot be written is said once and the
// run goes on without it.

#include <cstdint>
#include <string>

#include "formats/journal_file.h"
#include "formats/journal_records.h"
#include "formats/journal_runs.h"

struct EditorState;

// What the journal holds of the run so far, to tell what is new.
struct RunJournal {
    journal::JournalWriter writer;
    bool failed = false;        // a problem was shown; nothing more is written or shown
    std::uint64_t made = 0;     // the history's steps made that are in the journal
    std::size_t undone = 0;     // the history's steps undone, as the journal has it
    journal::MapSize size;      // the map's size, as the journal has it
    journal::SavedState saved;  // the state at the start or as last saved, per part
    std::string source;         // the font file the run started from
};

// <state folder>/journal.
std::string journalFolder();

// Opens the run's journal with its start state; nothing when the journal is off.
void startJournal(EditorState& state);
// Appends what the history made, undid and redid since the last call, and
// a change of the map's size.
void journalHistory(EditorState& state);
// A save or an export put this part of the state as it stands in a file.
void journalSaved(EditorState& state, journal::SavedPart part, const std::string& file);
// Whether the state differs from the start and from what was last saved.
bool runHasChanges(const EditorState& state);
// The run ends: the open stroke becomes a step; a clean run's journal is
// removed; otherwise the journal is flushed, bounded, and the end noted.
void endJournal(EditorState& state, journal::RunEnd how);
// Ends the running journal as replaced and starts a new one from the
// rebuilt run, whose history it writes again.
void restartJournal(EditorState& state, const journal::ReplayedRun& run);
