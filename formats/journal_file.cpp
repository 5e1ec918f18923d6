/*
 * Keeps an append-only journal of checksummed records behind a versioned header, and reads one
 * back up to its first bad record. The caller's thread writes the records, while a detached thread
 * for each journal does the slow syncing; they meet in SyncShared, whose two counters tell how far
 * syncing lags behind. A lock on the open file marks a journal as in use until its descriptor is
 * closed. closeJournal ends the thread and with it the lock.
 */
#include "formats/journal_file.h"

#include "formats/save_parts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace journal {

namespace {

constexpr std::uint8_t magic[8] = {'T', 'S', 'R', 'Y', 'J', 'R', 'N', 'L'};
constexpr std::size_t headerBytes = sizeof(magic) + 4;
constexpr std::size_t frameBytes = 4 + 1 + 4;  // length, kind, checksum

// Lowest byte first, whatever the machine's own order: 258 is stored as 02 01 00 00.
void put32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads four bytes without a check, so callers must first make sure that at + 4 is within the
// bytes.
std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

formats::Problem problemOf(formats::ProblemKind kind, const std::string& file, int error) {
    return {kind, std::strerror(error), file};
}

}  // namespace

// Owned jointly by the writer and the sync thread, so it lives until both have let go. The mutex
// guards the counters and flags; fd and folder are set before the thread starts and not changed
// afterwards.
struct SyncShared {
    std::mutex mutex;
    std::condition_variable changed;
    int fd = -1;
    std::string folder;
    std::uint64_t appended = 0;
    std::uint64_t synced = 0;
    bool stop = false;
    bool ended = false;
};

namespace {

// Syncs whatever was appended since the last sync; the fd is closed here, at
// the end, so that no sync can run on a closed or reused number.
void syncLoop(const std::shared_ptr<SyncShared>& shared, const std::function<void()>& firstTask) {
    // Runs before the first sync, off the caller's thread, so a flush or close may have to wait
    // for it too.
    if (firstTask) firstTask();
    // The new file's name is durable only once its folder is.
    if (const int folder = ::open(shared->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // A stop does not cut off work: the loop is left only once synced has caught up with
        // appended.
        shared->changed.wait(lock, [&] { return shared->stop || shared->appended > shared->synced; });
        if (shared->appended > shared->synced) {
            // Noted before the lock is released. If it is 3 and a fourth append comes during the
            // sync, synced becomes 3, and the loop goes round again for the fourth.
            const std::uint64_t target = shared->appended;
            // Released for the sync, so that appendRecord need not wait for the disk.
            lock.unlock();
            ::fdatasync(shared->fd);
            lock.lock();
            shared->synced = target;
            shared->changed.notify_all();
            continue;
        }
        break;
    }
    ::close(shared->fd);
    // Set after the descriptor is closed, so whoever sees it knows that the journal's lock is gone
    // too.
    shared->ended = true;
    shared->changed.notify_all();
}

}  // namespace

// The length counts the record's own bytes, but the checksum also covers the length and the kind.
// Three bytes make a frame of 4 + 1 + 3 + 4 = 12.
Bytes frameOf(RecordKind kind, std::span<const std::uint8_t> bytes) {
    Bytes frame;
    frame.reserve(bytes.size() + frameBytes);
    put32(frame, static_cast<std::uint32_t>(bytes.size()));
    frame.push_back(static_cast<std::uint8_t>(kind));
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    put32(frame, checksum(frame));
    return frame;
}

Bytes journalHeader() {
    Bytes header(std::begin(magic), std::end(magic));
    put32(header, formatVersion);
    return header;
}

JournalContent readJournal(std::span<const std::uint8_t> bytes) {
    JournalContent content;
    const Bytes header = journalHeader();
    // A journal cut off in its header, by a kill right after it was made, is ours and holds nothing.
    if (bytes.size() < headerBytes && std::equal(bytes.begin(), bytes.end(), header.begin())) {
        content.verdict = Verdict::Ours;
        // An empty file counts as a journal without damage, one cut within its header as damaged.
        content.damaged = !bytes.empty();
        return content;
    }
    if (bytes.size() < headerBytes || !std::equal(std::begin(magic), std::end(magic), bytes.begin())) return content;
    content.version = get32(bytes, sizeof(magic));
    // The records of a newer format are left unread, since their layout may differ.
    if (content.version > formatVersion) {
        content.verdict = Verdict::NewerFormat;
        return content;
    }
    content.verdict = Verdict::Ours;
    std::size_t at = headerBytes;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        const std::uint32_t length = left >= 4 ? get32(bytes, at) : 0;
        // The order matters: left is known to be at least frameBytes before the subtraction, which
        // would otherwise wrap round. With 12 bytes left, 12 - 9 = 3, so a length of 3 just fits.
        if (left < frameBytes || length > longestRecord || left - frameBytes < length) break;
        const std::span<const std::uint8_t> framed = bytes.subspan(at, 5 + length);
        // Reading stops at the first mismatch, because a length that may be wrong cannot lead to
        // the next frame. The records before it are kept.
        if (checksum(framed) != get32(bytes, at + 5 + length)) break;
        content.records.push_back({static_cast<RecordKind>(framed[4]), Bytes(framed.begin() + 5, framed.end())});
        at += frameBytes + length;
    }
    content.damaged = at < bytes.size();
    return content;
}

formats::Outcome<JournalWriter> createJournal(const std::string& folder, const std::string& name,
                                              std::function<void()> firstTask) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return formats::Problem{formats::ProblemKind::CannotCreate, error.message(), folder};
    const std::string file = folder + "/" + name;
    // O_EXCL refuses a name that exists, so no other journal is overwritten. O_CLOEXEC keeps the
    // descriptor, and the lock that goes with it, from programs started later.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return problemOf(formats::ProblemKind::CannotCreate, file, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !files::parts::writeAll(fd, journalHeader())) {
        // Saved at once, as close and unlink may change errno.
        const int failure = errno;
        ::close(fd);
        ::unlink(file.c_str());
        return problemOf(formats::ProblemKind::WriteFailed, file, failure);
    }
    JournalWriter writer{fd, file, journalHeader().size(), std::make_shared<SyncShared>()};
    writer.sync->fd = fd;
    writer.sync->folder = folder;
    // The header counts as the first append, so the thread syncs it without waiting for a record.
    writer.sync->appended = 1;
    // Nothing joins this thread; closeJournal waits for its ended flag instead.
    std::thread(syncLoop, writer.sync, std::move(firstTask)).detach();
    return writer;
}

formats::Outcome<void> appendRecord(JournalWriter& writer, RecordKind kind, std::span<const std::uint8_t> bytes,
                                    Durability durability) {
    if (writer.fd < 0) return formats::Problem{formats::ProblemKind::WriteFailed, "the journal is closed", writer.file};
    const Bytes frame = frameOf(kind, bytes);
    if (!files::parts::writeAll(writer.fd, frame)) {
        // An errno of 0 would be worded as success, so a full disk is named instead.
        return problemOf(formats::ProblemKind::WriteFailed, writer.file, errno == 0 ? ENOSPC : errno);
    }
    writer.bytes += frame.size();
    // An unhurried record is written but wakes no sync; the next hurried one takes it along, since
    // fdatasync covers the whole file. flushJournal does not wait for it.
    if (durability == Durability::Unhurried) return {};
    {
        // Raising the counter under the mutex keeps the thread from missing it between testing its
        // condition and falling asleep.
        const std::lock_guard lock(writer.sync->mutex);
        ++writer.sync->appended;
    }
    writer.sync->changed.notify_all();
    return {};
}

bool flushJournal(JournalWriter& writer, std::chrono::milliseconds bound) {
    if (writer.fd < 0) return true;
    SyncShared& shared = *writer.sync;
    std::unique_lock lock(shared.mutex);
    // Fixed on entry, so appends made during the wait do not prolong it. False means the bound ran
    // out first.
    const std::uint64_t target = shared.appended;
    return shared.changed.wait_for(lock, bound, [&] { return shared.synced >= target || shared.ended; });
}

void closeJournal(JournalWriter& writer, bool remove) {
    if (writer.fd < 0) return;
    // The name goes while the lock is still held, so nobody can claim the journal by name just
    // before it is removed.
    if (remove) ::unlink(writer.file.c_str());
    SyncShared& shared = *writer.sync;
    std::unique_lock lock(shared.mutex);
    shared.stop = true;
    shared.changed.notify_all();
    // Waits without a bound, since the thread first finishes a pending sync.
    shared.changed.wait(lock, [&] { return shared.ended; });
    // Makes a second close do nothing and a later append fail.
    writer.fd = -1;
}

// The descriptor returned is the claim: the lock lasts until releaseClaim closes it. A file that
// cannot be opened and one that is locked both give -1, without waiting.
int claimJournal(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}

void releaseClaim(int claim) {
    if (claim >= 0) ::close(claim);
}

bool journalInUse(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A flock lock belongs to the opening, so a journal this same process holds open counts as in
    // use too. The shared lock lets several callers ask at once without taking each other for its
    // user.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

}  // namespace journal
