/*
 * Rebuilds ended runs by replaying their journals, and thins out the journal folder. scanJournals
 * lists the files oldest first, reads those that are not locked and hands their records to
 * replayRecords, which applies them in order to a copy of the start state. Beside the run a
 * SavedState follows what was last written to a file, and comparing the two at the end decides
 * whether the run is returned or its journal deleted. cleanUpJournals walks the same list but goes
 * by header, age and size alone.
 */
#include "formats/journal_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace journal {

namespace {

namespace fs = std::filesystem;

model::Changed changedBy(const model::Step& step) {
    model::Changed changed;
    for (const model::GlyphFlip& flip : step.glyphs) changed.glyphs.set(flip.code);
    changed.mapCells = !step.cells.empty();
    // Colours are held as XOR masks, so zero means that nothing changed.
    changed.colours = step.ink != 0 || step.paper != 0;
    changed.cellColours = !step.cellColours.empty();
    changed.glyphColours = !step.glyphColours.empty();
    changed.screen = step.mode != 0 || !(step.screen == model::ScreenColours{});
    return changed;
}

// The same flips applied twice restore the old colours: a border of 6 with flips of 8 becomes 14,
// and then 6 again.
void flipScreen(model::ScreenColours& screen, const model::ScreenColours& flips) {
    for (std::size_t i = 0; i < screen.backgrounds.size(); ++i) screen.backgrounds[i] ^= flips.backgrounds[i];
    screen.multicolour1 ^= flips.multicolour1;
    screen.multicolour2 ^= flips.multicolour2;
    screen.border ^= flips.border;
}

void flipColours(ReplayedRun& run, const model::Step& step) {
    for (const model::CellColourFlip& flip : step.cellColours) run.map.colours[flip.index] ^= flip.colour;
    for (const model::GlyphColourFlip& flip : step.glyphColours) {
        run.set.glyphColours[flip.code] ^= flip.colour;
        if (flip.coloured) run.set.glyphColoured.flip(flip.code);
    }
    // step.mode is the XOR of two mode numbers, not a mode itself; 0 keeps the current one.
    run.map.mode = static_cast<model::ScreenMode>(static_cast<std::uint8_t>(run.map.mode) ^ step.mode);
    flipScreen(run.map.screen, step.screen);
}

// The step is made again as the editor made it: its bits flipped in the
// state, then recorded, so that the history holds the same step.
void makeStep(ReplayedRun& run, const model::Step& step) {
    for (const model::GlyphFlip& flip : step.glyphs) {
        for (int row = 0; row < model::glyphRows; ++row) {
            model::glyphRow(run.set.glyphs, flip.code, row) ^= flip.rows[static_cast<std::size_t>(row)];
        }
    }
    for (const model::CellFlip& flip : step.cells) run.map.cells[flip.index] ^= flip.code;
    run.set.ink ^= step.ink;
    run.set.paper ^= step.paper;
    flipColours(run, step);
    model::noteChange(run.history, changedBy(step));
    model::recordStep(run.history, run.set, run.map);
}

// Takes one record; false when it does not decode.
bool take(ReplayedRun& run, SavedState& saved, const Record& record) {
    // Records are decoded before anything is touched, so a refused one leaves the run as the
    // records before it made it.
    switch (record.kind) {
        case RecordKind::Step: {
            const std::optional<model::Step> step = decodeStep(record.bytes);
            if (!step) return false;
            makeStep(run, *step);
            break;
        }
        // Undo and redo have no bytes to decode: the history built so far supplies the step, so
        // records must be replayed in file order.
        case RecordKind::Undo: model::undoStep(run.history, run.set, run.map); break;
        case RecordKind::Redo: model::redoStep(run.history, run.set, run.map); break;
        case RecordKind::MapSize: {
            const std::optional<MapSize> size = decodeMapSize(record.bytes);
            if (!size) return false;
            run.map.columns = size->columns;
            run.map.rows = size->rows;
            break;
        }
        case RecordKind::Saved: {
            const std::optional<SavedNote> note = decodeSaved(record.bytes);
            if (!note) return false;
            // Copies the state as it stands at this point of the replay, so later steps make the
            // run differ from it. The early return keeps saves out of the step count.
            noteSaved(saved, note->part, run.set, run.map);
            return true;
        }
        case RecordKind::End: {
            const std::optional<RunEnd> how = decodeEnd(record.bytes);
            if (!how) return false;
            // This does not stop the replay: later records are still taken, and a later ending
            // replaces this one.
            run.end = *how;
            return true;
        }
        // A second Start ends the replay as well.
        default: return false;
    }
    ++run.steps;
    return true;
}

std::int64_t modifiedAt(const std::string& file, std::uint64_t& size) {
    struct stat status {};
    // A file that cannot be examined gets time 0 and so sorts as the oldest; size keeps the
    // caller's value.
    if (::stat(file.c_str(), &status) != 0) return 0;
    size = static_cast<std::uint64_t>(status.st_size);
    return static_cast<std::int64_t>(status.st_mtime);
}

Bytes readAll(const std::string& file, std::uint64_t largest) {
    std::ifstream in(file, std::ios::binary);
    Bytes bytes;
    char buffer[65536];
    // The bound is tested only between chunks, so the result can exceed largest by up to 65535
    // bytes. gcount gives the true length of the last chunk: 100000 bytes arrive as 65536 and
    // 34464. A file that cannot be opened gives no bytes.
    while (in && bytes.size() < largest) {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    return bytes;
}

struct JournalFile {
    std::string file;
    std::int64_t modified = 0;
    std::uint64_t size = 0;
};

// The files of the folder named as journals, oldest first.
std::vector<JournalFile> journalFiles(const std::string& folder) {
    std::vector<JournalFile> found;
    std::error_code error;
    // With an error code passed in, a missing folder gives an empty list instead of an exception,
    // and an error on the way ends the walk with what was found so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string file = entry->path().string();
        if (!file.ends_with(journalExtension)) continue;
        JournalFile journal{file, 0, 0};
        journal.modified = modifiedAt(file, journal.size);
        found.push_back(journal);
    }
    std::sort(found.begin(), found.end(), [](const JournalFile& a, const JournalFile& b) {
        // Times are whole seconds, so the name settles ties and keeps the order definite.
        return a.modified != b.modified ? a.modified < b.modified : a.file < b.file;
    });
    return found;
}

bool isOurs(const std::string& file) {
    // This can bring in more than the header, even a record cut in half, but only the verdict is
    // used.
    const Bytes header = readAll(file, journalHeader().size());
    return readJournal(header).verdict == Verdict::Ours;
}

std::string reasonLeftAlone(Verdict verdict, std::uint32_t version) {
    if (verdict == Verdict::NewerFormat) {
        return "a journal of a newer version of tessery (format " + std::to_string(version) + ")";
    }
    return "not a journal of tessery";
}

}  // namespace

// Compares contents, not steps, so a change that was undone again counts as none.
bool matchesSaved(const SavedState& saved, const model::CharacterSet& set, const model::ScreenMap& map) {
    return saved.set.glyphs == set.glyphs && saved.set.ink == set.ink && saved.set.paper == set.paper &&
           saved.map == map;
}

// The parts are kept apart, so saving the glyphs alone leaves changes of the map unsaved.
void noteSaved(SavedState& saved, SavedPart part, const model::CharacterSet& set, const model::ScreenMap& map) {
    if (part == SavedPart::Glyphs) saved.set = set;
    if (part == SavedPart::Map) saved.map = map;
}

std::optional<ReplayedRun> replayRecords(const std::vector<Record>& records, bool damaged) {
    if (records.empty() || records.front().kind != RecordKind::Start) return std::nullopt;
    std::optional<StartState> start = decodeStart(records.front().bytes);
    if (!start) return std::nullopt;
    ReplayedRun run;
    run.start = std::move(*start);
    run.set = run.start.set;
    run.map = run.start.map;
    model::startHistory(run.history, run.set, run.map);
    // The start counts as saved, so a run that changed nothing is clean without any save.
    SavedState saved{run.set, run.map};
    run.damaged = damaged;
    for (std::size_t i = 1; i < records.size(); ++i) {
        // What was rebuilt before the bad record is kept. The records after it are dropped, since
        // flips, undo and redo build on the state before them.
        if (!take(run, saved, records[i])) {
            run.damaged = true;
            break;
        }
    }
    run.clean = matchesSaved(saved, run.set, run.map);
    return run;
}

JournalScan scanJournals(const std::string& folder) {
    JournalScan scan;
    for (const JournalFile& journal : journalFiles(folder)) {
        if (journalInUse(journal.file)) continue;
        const Bytes bytes = readAll(journal.file, keptBytes);
        // No bytes from a file that has some means that reading failed, so the journal is reported
        // and stays in place.
        if (bytes.empty() && journal.size > 0) {
            scan.leftAlone.push_back(journal.file + ": it cannot be read");
            continue;
        }
        const JournalContent content = readJournal(bytes);
        if (content.verdict != Verdict::Ours) {
            scan.leftAlone.push_back(journal.file + ": " + reasonLeftAlone(content.verdict, content.version));
            continue;
        }
        std::optional<ReplayedRun> run = replayRecords(content.records, content.damaged);
        // Without a usable start there is no state to rebuild, and a clean run has nothing to
        // recover.
        if (!run || run->clean) {
            ::unlink(journal.file.c_str());
            continue;
        }
        scan.runs.push_back({journal.file, journal.modified, std::move(*run)});
    }
    std::reverse(scan.runs.begin(), scan.runs.end());
    return scan;
}

void cleanUpJournals(const std::string& folder, std::int64_t now) {
    std::vector<JournalFile> kept;
    for (const JournalFile& journal : journalFiles(folder)) {
        if (journalInUse(journal.file) || !isOurs(journal.file)) continue;
        if (now - journal.modified > keptSeconds) {
            ::unlink(journal.file.c_str());
            continue;
        }
        kept.push_back(journal);
    }
    std::uint64_t total = 0;
    for (const JournalFile& journal : kept) total += journal.size;
    // The list is oldest first, so the oldest go first: three journals of 30 MiB make 90, over the
    // bound of 64, and removing one leaves 60, which ends the loop.
    for (const JournalFile& journal : kept) {
        if (total <= keptBytes) break;
        ::unlink(journal.file.c_str());
        total -= journal.size;
    }
}

}  // namespace journal
