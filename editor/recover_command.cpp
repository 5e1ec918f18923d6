/*
 * Offers the runs that a journal scan finds in a picture list and puts the chosen one in place of
 * the running state. Leaving the list or declining the question changes nothing. The chosen
 * journal is claimed before the state is replaced, its file is removed after restartJournal has
 * taken over the run, and the claim is released last.
 */
#include "editor/recover_command.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/run_journal.h"
#include "editor/set_picture.h"
#include "formats/state_folder.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view title = "Recover Work";

// A four-digit year makes 19 characters, well within the buffer. strftime returns 0 when the text
// does not fit and leaves the buffer unspecified, so that case gives an empty string.
std::string localTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts) == 0 ? std::string{} : std::string{text};
}

// Unknown leaves the switch and shares the last text with a value outside the enumeration.
std::string_view howItEnded(journal::RunEnd how) {
    switch (how) {
        case journal::RunEnd::Escape: return "Escape pressed";
        case journal::RunEnd::Quit: return "Quit chosen";
        case journal::RunEnd::WindowClosed: return "main window closed";
        case journal::RunEnd::Replaced: return "replaced by recovered work";
        case journal::RunEnd::Unknown: break;
    }
    return "without ending (killed or crashed)";
}

std::string stepsText(std::size_t steps) { return std::to_string(steps) + (steps == 1 ? " step" : " steps"); }

std::string entryText(const journal::FoundRun& found) {
    const journal::ReplayedRun& run = found.run;
    std::string text = "Ended " + localTime(found.endedAt) + ", " + std::string(howItEnded(run.end)) + "\n";
    text += run.start.source.empty() ? "Started from no file" : "Started from " + run.start.source;
    text += "\n" + stepsText(run.steps);
    if (run.damaged) text += ", the rest of its journal damaged";
    return text;
}

std::string leftAloneText(const std::vector<std::string>& leftAlone) {
    std::string text;
    for (const std::string& line : leftAlone) text += "\nLeft alone: " + line;
    return text;
}

// Keeps the order of the runs, because the index chosen in the dialog is used directly on
// scan.runs.
std::vector<tk::PictureEntry> entriesOf(const std::vector<journal::FoundRun>& runs) {
    std::vector<tk::PictureEntry> entries;
    entries.reserve(runs.size());
    for (const journal::FoundRun& found : runs) entries.push_back({entryText(found), setPicture(found.run.set)});
    return entries;
}

bool replaceAllowed(const EditorState& state) {
    if (!runHasChanges(state)) return true;
    return tk::questionBox(title,
                           "This run has changes of its own. Replace them with the recovered work?\n"
                           "They stay in this run's journal: Recover Work offers them later.");
}

StateChange everythingChanged(bool mapSize) {
    StateChange change;
    change.model = model::everything();
    change.model.mapCells = true;
    change.model.cellColours = true;
    change.model.screen = true;
    change.model.mapSize = mapSize;
    return change;
}

}  // namespace

StateChange recoverWorkCommand(EditorState& state) {
    if (files::keepingOff()) {
        tk::messageBox(title, "The journal is off (TESSERY_JOURNAL=off): no earlier work is kept.");
        return {};
    }
    const journal::JournalScan scan = journal::scanJournals(journalFolder());
    if (scan.runs.empty()) {
        tk::messageBox(title,
                       "No earlier run ended with changes that are not in a file." + leftAloneText(scan.leftAlone));
        return {};
    }
    const std::string label =
        "Earlier runs that ended with changes not in any file, newest first:" + leftAloneText(scan.leftAlone);
    const std::optional<std::size_t> chosen = tk::pictureListDialog(title, label, entriesOf(scan.runs));
    // The question is asked only after a run was chosen; a cancelled list returns before it.
    if (!chosen || !replaceAllowed(state)) return {};
    const journal::FoundRun& found = scan.runs[*chosen];
    const int claim = journal::claimJournal(found.file);
    // Nothing of the state has been touched yet, so a refused claim needs no undoing.
    if (claim < 0) {
        tk::messageBox(title, "Another tessery has taken that run meanwhile: " + found.file);
        return {};
    }
    // Must be compared before restartJournal overwrites state.map; afterwards both sizes would be
    // equal and the change of size would go unnoticed.
    const bool mapSize = found.run.map.columns != state.map.columns || found.run.map.rows != state.map.rows;
    restartJournal(state, found.run);
    std::error_code ignored;
    // Done while the claim is still held; the error_code form keeps a failed removal from throwing
    // out of the command.
    std::filesystem::remove(found.file, ignored);
    journal::releaseClaim(claim);
    if (found.run.damaged) {
        tk::messageBox(title, stepsText(found.run.steps) + " recovered from " + found.file +
                                  "; the rest of that journal was damaged.");
    }
    return everythingChanged(mapSize);
}
