/*
 * Keeps the journal in step with the editor by comparing the state with what RunJournal says is
 * already written. Starting sets that account and opens the file, journalHistory appends the
 * difference, and a save moves the point that unsaved changes are measured from. Records go
 * through append, which does nothing without an open file and hands a failed write to
 * journalFailed; from then on openJournal refuses to open another.
 */
#include "editor/run_journal.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "editor/editor_state.h"
#include "formats/state_folder.h"
#include "toolkit/toolkit.h"

namespace {

// Quitting waits this long at most for the journal to reach the disk.
constexpr std::chrono::milliseconds quitFlushBound{500};

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Microseconds and the process number keep the names of two runs apart.
std::string journalName() {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(micros.count()) + "-" + std::to_string(::getpid()) + std::string(journal::journalExtension);
}

// Closes the writer on each call but shows the message once, since failed is not cleared here.
void journalFailed(RunJournal& run, const std::string& reason) {
    journal::closeJournal(run.writer, false);
    if (run.failed) return;
    run.failed = true;
    tk::messageBox("Journal", "The journal of this run cannot be written in " + journalFolder() + ": " + reason +
                                  ".\nEditing goes on without it.");
}

// False means either no open journal or a failed write, so the loops that call it stop in both
// cases.
bool append(RunJournal& run, journal::RecordKind kind, const journal::Bytes& bytes,
            journal::Durability durability = journal::Durability::Soon) {
    if (run.writer.fd < 0) return false;
    const formats::Outcome<void> written = journal::appendRecord(run.writer, kind, bytes, durability);
    if (!written.ok()) journalFailed(run, written.problem().text);
    return written.ok();
}

void openJournal(RunJournal& run, const journal::StartState& start) {
    // Comes before the folder check, so a journal that is turned off raises no message about a
    // missing folder.
    if (files::keepingOff() || run.failed) return;
    const std::string folder = journalFolder();
    if (files::stateFolder().empty()) {
        journalFailed(run, "neither XDG_STATE_HOME nor HOME is set");
        return;
    }
    const std::int64_t now = start.startedAt;
    // The clean-up captures the folder and the time by value, so it does not depend on this
    // function's locals whenever it runs.
    formats::Outcome<journal::JournalWriter> created =
        journal::createJournal(folder, journalName(), [folder, now] { journal::cleanUpJournals(folder, now); });
    if (!created.ok()) {
        journalFailed(run, created.problem().text);
        return;
    }
    run.writer = std::move(created.value());
    append(run, journal::RecordKind::Start, journal::encodeStart(start));
}

void followHistory(RunJournal& run, const model::History& history) {
    run.made = history.made;
    run.undone = history.undone;
}

// The state before every step of the history: where the first undo of a
// rebuilt run can lead.
journal::StartState baseOf(const EditorState& state, const std::string& source) {
    // Undoes on copies, so the live state keeps its position. With 5 steps of which 2 are undone,
    // three more undos reach the base.
    model::History history = state.history;
    journal::StartState base{secondsNow(), source, state.set, state.map};
    while (history.undone < history.steps.size()) model::undoStep(history, base.set, base.map);
    return base;
}

}  // namespace

std::string journalFolder() {
    const std::string state = files::stateFolder();
    return state.empty() ? std::string{} : state + "/journal";
}

// run.source must be set before this call. Steps already in the history are counted as known and
// not written, because the start state contains their result.
void startJournal(EditorState& state) {
    RunJournal& run = state.journal;
    run.saved = {state.set, state.map};
    run.size = {state.map.columns, state.map.rows};
    followHistory(run, state.history);
    openJournal(run, {secondsNow(), run.source, state.set, state.map});
}

void journalHistory(EditorState& state) {
    RunJournal& run = state.journal;
    if (run.writer.fd < 0) return;
    const model::History& history = state.history;
    if (history.made > run.made) {
        // New steps are the newest of the history; an undo after them leaves them there.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(history.made - run.made, history.steps.size()));
        // If made goes from 7 to 10 while 20 steps are held, count is 3 and steps 17 to 19 are
        // written. The cap at the history's size keeps the first index from wrapping below zero
        // when fewer steps are held.
        for (std::size_t i = history.steps.size() - count; i < history.steps.size(); ++i) {
            if (!append(run, journal::RecordKind::Step, journal::encodeStep(history.steps[i]))) return;
        }
        run.made = history.made;
        // After new steps the journal stands with nothing undone; the loop below then adds the
        // undos made since.
        run.undone = 0;
    }
    // At most one of these two loops does anything: going from 1 undone to 3 writes two Undo
    // records, going back writes two Redo records. The counter moves only after a successful
    // append.
    for (; run.undone < history.undone; ++run.undone) {
        if (!append(run, journal::RecordKind::Undo, {})) return;
    }
    for (; run.undone > history.undone; --run.undone) {
        if (!append(run, journal::RecordKind::Redo, {})) return;
    }
    const journal::MapSize size{state.map.columns, state.map.rows};
    if (size.columns != run.size.columns || size.rows != run.size.rows) {
        run.size = size;
        append(run, journal::RecordKind::MapSize, journal::encodeMapSize(size));
    }
}

void journalSaved(EditorState& state, journal::SavedPart part, const std::string& file) {
    RunJournal& run = state.journal;
    // Noted even when no journal is open, since runHasChanges depends on it either way.
    journal::noteSaved(run.saved, part, state.set, state.map);
    append(run, journal::RecordKind::Saved, journal::encodeSaved({part, file}));
}

// Looks at the set and the map, not at the number of steps, so edits undone back to the saved
// state need not count as changes.
bool runHasChanges(const EditorState& state) {
    return !journal::matchesSaved(state.journal.saved, state.set, state.map);
}

void endJournal(EditorState& state, journal::RunEnd how) {
    RunJournal& run = state.journal;
    if (run.writer.fd < 0) return;
    // The order matters: journalHistory can write the last stroke only once it is a step.
    model::recordStep(state.history, state.set, state.map);
    journalHistory(state);
    if (!runHasChanges(state)) {
        std::error_code ignored;
        std::filesystem::remove(run.writer.file, ignored);
        return;
    }
    // Every step reaches the disk before the process ends; how it ended is only told.
    journal::flushJournal(run.writer, quitFlushBound);
    append(run, journal::RecordKind::End, journal::encodeEnd(how), journal::Durability::Unhurried);
}

void restartJournal(EditorState& state, const journal::ReplayedRun& rebuilt) {
    RunJournal& run = state.journal;
    if (run.writer.fd >= 0) {
        // Has to be judged before the state is overwritten below.
        const bool changes = runHasChanges(state);
        if (changes) append(run, journal::RecordKind::End, journal::encodeEnd(journal::RunEnd::Replaced));
        journal::closeJournal(run.writer, !changes);
    }
    state.set = rebuilt.set;
    state.map = rebuilt.map;
    state.history = rebuilt.history;
    // Reads the history just put into state, so it cannot move above those assignments.
    const journal::StartState base = baseOf(state, rebuilt.start.source);
    run.source = rebuilt.start.source;
    // Measured from the base, so recovered work that differs from it counts as unsaved.
    run.saved = {base.set, base.map};
    run.size = {state.map.columns, state.map.rows};
    openJournal(run, base);
    run.made = 0;
    run.undone = 0;
    // The rebuilt history is written again from its first step, as the journal's replay will make it.
    for (const model::Step& step : state.history.steps) {
        if (!append(run, journal::RecordKind::Step, journal::encodeStep(step))) break;
    }
    // Takes over the history's own counters, so the next journalHistory does not write these steps
    // again.
    followHistory(run, state.history);
    // The steps above were all written as done; a history with 2 undone needs two Undo records to
    // reach the same position.
    for (std::size_t i = 0; i < state.history.undone; ++i) {
        if (!append(run, journal::RecordKind::Undo, {})) break;
    }
}
