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

constexpr std::size_t bufferChunk = 1 << 20;
// A copy in the kernel is asked for no more than this at a time, so that a
// signal or a full disk stops it soon.
constexpr std::size_t kernelChunk = std::size_t{64} << 20;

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

// done counts the bytes written, also when the write fails.
bool writeAt(int fd, std::span<const std::uint8_t> bytes, off_t at, std::size_t& done) {
    done = 0;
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

bool writeAt(int fd, std::span<const std::uint8_t> bytes, off_t at) {
    std::size_t done = 0;
    return writeAt(fd, bytes, at, done);
}

bool copyThroughBuffer(int from, int to, off_t at, off_t end, std::vector<std::uint8_t>& buffer) {
    buffer.resize(bufferChunk);
    while (at < end) {
        const auto length = static_cast<std::size_t>(std::min<off_t>(end - at, bufferChunk));
        if (!readAt(from, buffer.data(), length, at) || !writeAt(to, {buffer.data(), length}, at)) return false;
        at += static_cast<off_t>(length);
    }
    return true;
}

// Errors of a copy in the kernel that a copy through a buffer may not meet:
// files on two file systems, or a kernel or file system without it.
bool kernelCannotCopy(int error) { return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS; }

// Copies the bytes between at and end to the same offsets, in the kernel
// where it can (a file system may share the blocks), else a chunk at a time.
bool copyRange(int from, int to, off_t at, off_t end, std::vector<std::uint8_t>& buffer) {
    while (at < end) {
        off_t in = at;
        off_t out = at;
        const auto length = static_cast<std::size_t>(std::min<off_t>(end - at, kernelChunk));
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, length, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && kernelCannotCopy(errno)) return copyThroughBuffer(from, to, at, end, buffer);
        if (copied <= 0) {
            // The file ends early: someone else has cut it meanwhile.
            if (copied == 0) errno = EIO;
            return false;
        }
        at += copied;
    }
    return true;
}

// Copies the data between begin and end at the same offsets; the holes of
// a sparse file are skipped, so that a large file with little data costs
// little.
bool copyData(int from, int to, off_t begin, off_t end) {
    std::vector<std::uint8_t> buffer;
    for (off_t at = begin; at < end;) {
        const off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0) return errno == ENXIO;
        if (data >= end) return true;
        const off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0) return false;
        at = std::min(end, hole);
        if (!copyRange(from, to, data, at, buffer)) return false;
    }
    return true;
}

std::string temporariesFolder() {
    const char* temporaries = std::getenv("TMPDIR");
    return temporaries != nullptr && *temporaries != '\0' ? temporaries : "/tmp";
}

int unnamedFileIn(int folder, const char* name) { return ::openat(folder, name, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }

// Where a file system has no unnamed files: a file only the user may read,
// its name removed at once, as tmpfile(3) makes one.
int fileNamedForAMoment(const std::string& folder) {
    std::string name = folder + "/tessery-old-bytes-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// The old bytes that a write of a new content of the given size changes.
struct Kept {
    off_t oldSize = 0;
    std::vector<std::uint8_t> covered;
    Descriptor cutOff;
};

// Keeps the end of the old file that the write cuts off in an unnamed file:
// beside the old one, else (the folder may not be written, or is full) in
// the folder for temporary files. 0, or the error that tells most: that of
// a copy that failed rather than that of an open.
int keepCutOff(int fd, int folder, off_t from, off_t to, Descriptor& cutOff) {
    const std::string elsewhere = temporariesFolder();
    int error = 0;
    bool copyFailed = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt == 2 && cutOff.fd >= 0) break;
        cutOff.reset(attempt == 0   ? unnamedFileIn(folder, ".")
                     : attempt == 1 ? unnamedFileIn(AT_FDCWD, elsewhere.c_str())
                                    : fileNamedForAMoment(elsewhere));
        if (cutOff.fd >= 0 && copyData(fd, cutOff.fd, from, to)) return 0;
        if (cutOff.fd >= 0 || !copyFailed) error = errno;
        copyFailed = copyFailed || cutOff.fd >= 0;
    }
    cutOff.reset(-1);
    return error;
}

// What the write covers of the old file is kept in memory, no more than the
// new content itself; 0 or the error.
int keep(int fd, int folder, off_t oldSize, std::size_t newSize, Kept& kept) {
    kept.oldSize = oldSize;
    const auto newEnd = static_cast<off_t>(newSize);
    kept.covered.resize(static_cast<std::size_t>(std::min(oldSize, newEnd)));
    if (!readAt(fd, kept.covered.data(), kept.covered.size(), 0)) return errno;
    if (oldSize <= newEnd) return 0;
    return keepCutOff(fd, folder, newEnd, oldSize, kept.cutOff);
}

// Puts back what the failed write changed: the bytes as far as it reached,
// so that the holes it never reached stay holes, the end it cut off and the
// size.
bool putBack(int fd, const Kept& kept, std::size_t reached) {
    struct stat now {};
    const std::size_t changed = std::min(reached, kept.covered.size());
    if (::fstat(fd, &now) != 0 || !writeAt(fd, {kept.covered.data(), changed}, 0)) return false;
    if (now.st_size < kept.oldSize) {
        if (::ftruncate(fd, kept.oldSize) != 0 ||
            !copyData(kept.cutOff.fd, fd, static_cast<off_t>(kept.covered.size()), kept.oldSize)) {
            return false;
        }
    }
    return ::ftruncate(fd, kept.oldSize) == 0 && ::fsync(fd) == 0;
}

bool overwrite(int fd, std::span<const std::uint8_t> bytes, std::size_t& reached) {
    if (!writeAt(fd, bytes, 0, reached)) return false;
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

SaveStep writeInPlace(int fd, int folder, const struct stat& old, std::span<const std::uint8_t> bytes) {
    Kept kept;
    if (const int error = keep(fd, folder, old.st_size, bytes.size(), kept); error != 0) {
        // A file opened for writing only, as one the user may not read is.
        return stepOf(Step::CannotCreate, error == EBADF ? EACCES : error, true);
    }
    std::size_t reached = 0;
    if (overwrite(fd, bytes, reached)) return stepOf(Step::Done, 0, true);
    SaveStep failed = stepOf(Step::WriteFailed, errno, true);
    if (!putBack(fd, kept, reached)) failed.leaves = Leaves::OldFileChanged;
    return failed;
}

}  // namespace files::parts
