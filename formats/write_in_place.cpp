#include "formats/write_in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/save_parts.h"

namespace files::parts {
namespace {

constexpr std::size_t copyChunk = 1 << 20;

bool readAt(int fd, std::uint8_t* into, std::size_t length, off_t at) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, into + done, length - done, at + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAt(int fd, std::span<const std::uint8_t> bytes, off_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the data between begin and end at the same offsets, a chunk at a
// time; the holes of a sparse file are skipped, so that a large file with
// little data costs little.
bool copyData(int from, int to, off_t begin, off_t end) {
    std::vector<std::uint8_t> chunk(copyChunk);
    for (off_t at = begin; at < end;) {
        const off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0) return errno == ENXIO;
        if (data >= end) return true;
        const off_t hole = std::min(end, ::lseek(from, data, SEEK_HOLE));
        if (hole < 0) return false;
        for (at = data; at < hole;) {
            const auto length = static_cast<std::size_t>(std::min<off_t>(hole - at, copyChunk));
            if (!readAt(from, chunk.data(), length, at) || !writeAt(to, {chunk.data(), length}, at)) return false;
            at += static_cast<off_t>(length);
        }
    }
    return true;
}

// An unnamed file only: a named one would show the old bytes to others and
// could be left behind.
int unnamedFileFor(int folder) {
    const int beside = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (beside >= 0) return beside;
    const char* temporaries = std::getenv("TMPDIR");
    const std::string elsewhere = temporaries != nullptr && *temporaries != '\0' ? temporaries : "/tmp";
    return ::open(elsewhere.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// The old bytes that a write of a new content of the given size changes.
struct Kept {
    off_t oldSize = 0;
    std::vector<std::uint8_t> covered;
    Descriptor cutOff;
};

bool keep(int fd, int folder, off_t oldSize, std::size_t newSize, Kept& kept) {
    kept.oldSize = oldSize;
    const auto newEnd = static_cast<off_t>(newSize);
    kept.covered.resize(static_cast<std::size_t>(std::min(oldSize, newEnd)));
    if (!readAt(fd, kept.covered.data(), kept.covered.size(), 0)) return false;
    if (oldSize <= newEnd) return true;
    kept.cutOff.reset(unnamedFileFor(folder));
    return kept.cutOff.fd >= 0 && copyData(fd, kept.cutOff.fd, newEnd, oldSize);
}

bool putBack(int fd, const Kept& kept) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !writeAt(fd, kept.covered, 0)) return false;
    if (now.st_size < kept.oldSize) {
        if (::ftruncate(fd, kept.oldSize) != 0 ||
            !copyData(kept.cutOff.fd, fd, static_cast<off_t>(kept.covered.size()), kept.oldSize)) {
            return false;
        }
    }
    return ::ftruncate(fd, kept.oldSize) == 0 && ::fsync(fd) == 0;
}

bool overwrite(int fd, std::span<const std::uint8_t> bytes) {
    return writeAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

SaveStep writeInPlace(int fd, int folder, const struct stat& old, std::span<const std::uint8_t> bytes) {
    Kept kept;
    if (!keep(fd, folder, old.st_size, bytes.size(), kept)) {
        // A file opened for writing only, as one the user may not read is.
        return stepOf(Step::CannotCreate, errno == EBADF ? EACCES : errno, true);
    }
    if (overwrite(fd, bytes)) return stepOf(Step::Done, 0, true);
    const int error = errno;
    putBack(fd, kept);
    return stepOf(Step::WriteFailed, error, true);
}

}  // namespace files::parts
