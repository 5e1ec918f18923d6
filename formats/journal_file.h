#pragma once

// A journal file: a header of its own (the magic bytes and the version of
// the record format), then records one after another, each its length, its
// kind, its bytes and zlib's CRC-32 of all three. A run appends with one
// write per record, holds an exclusive lock on its journal while it lives,
// and a thread of its own makes the file durable (fdatasync) soon after
// each append, so that nothing on the painting path waits for the disk.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formats/journal_records.h"
#include "formats/outcome.h"

namespace journal {

constexpr std::uint32_t formatVersion = 1;
// The longest record a reader takes: the start state is about 18 KiB and a
// step that flips every glyph and cell about 27 KiB.
constexpr std::uint32_t longestRecord = 1u << 20;

struct Record {
    RecordKind kind = RecordKind::Start;
    Bytes bytes;
};

// The frame of one record as it goes into the file.
Bytes frameOf(RecordKind kind, std::span<const std::uint8_t> bytes);
Bytes journalHeader();

enum class Verdict {
    Ours,        // a journal of this version: its records follow
    NotOurs,     // some other file
    NewerFormat  // a journal of a later version of the record format
};

// A journal's bytes taken apart: every whole record up to the first that is
// cut off or whose checksum fails. damaged says whether such a record, or
// any byte after the last whole one, was found.
struct JournalContent {
    Verdict verdict = Verdict::NotOurs;
    std::uint32_t version = 0;
    std::vector<Record> records;
    bool damaged = false;
};

JournalContent readJournal(std::span<const std::uint8_t> bytes);

struct SyncShared;

// The open journal of the running program; closed (fd < 0) when there is none.
struct JournalWriter {
    int fd = -1;
    std::string file;
    std::shared_ptr<SyncShared> sync;
};

// Makes the folder if needed and a new journal in it, locked, with its
// header. The thread that makes it durable does the first task before.
formats::Outcome<JournalWriter> createJournal(const std::string& folder, const std::string& name,
                                              std::function<void()> firstTask = {});
// Soon: the thread makes it durable within moments. Unhurried: the kernel
// writes it when it will, for a record whose loss costs nothing of the work,
// such as how the run ended, so that quitting waits for no disk.
enum class Durability { Soon, Unhurried };

// One record, in a single write; its problem names the file and the reason.
formats::Outcome<void> appendRecord(JournalWriter& writer, RecordKind kind, std::span<const std::uint8_t> bytes,
                                    Durability durability = Durability::Soon);
// Waits until what was appended is on the disk, at most for the bound.
bool flushJournal(JournalWriter& writer, std::chrono::milliseconds bound);
// Ends the thread, unlocks and closes; removes the file when asked to.
void closeJournal(JournalWriter& writer, bool remove);

// Whether a running program holds the journal's lock.
bool journalInUse(const std::string& file);
// Takes the lock of an ended run's journal, so that no other program
// recovers it too: its descriptor, -1 when the file is gone or taken.
int claimJournal(const std::string& file);
void releaseClaim(int claim);

}  // namespace journal
