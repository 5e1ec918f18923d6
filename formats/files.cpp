#include "formats/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "formats/save_parts.h"

namespace files {
namespace {

using parts::Descriptor;
using parts::openFolder;
using parts::writeAll;

// Linux follows at most this many links in one name.
constexpr int maxLinks = 40;

// Reads the file from its start into the bytes, which shrink when the file
// ends sooner.
bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes go: the last part of the name in its open folder, after
// every symbolic link has been followed.
struct Place {
    Descriptor folder;
    std::string base;
    bool exists = false;
    struct stat info {};
};

// Follows the links from the name to the file that is finally written; the
// last link may name a file that does not exist yet. False for a folder part
// that cannot be opened, a name without a last part and a loop of links.
bool findPlace(const std::string& name, Place& place) {
    std::string path = name;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        place.folder.reset(openFolder(place.folder.fd < 0 ? AT_FDCWD : place.folder.fd, folderOf(path)));
        place.base = baseOf(path);
        if (place.folder.fd < 0 || place.base.empty()) return false;
        if (::fstatat(place.folder.fd, place.base.c_str(), &place.info, AT_SYMLINK_NOFOLLOW) != 0) {
            place.exists = false;
            return errno == ENOENT;
        }
        place.exists = true;
        if (!S_ISLNK(place.info.st_mode)) return true;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlinkat(place.folder.fd, place.base.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
        path.assign(target.data(), static_cast<std::size_t>(length));
    }
    return false;
}

WriteResult writeDirectly(const Place& place, std::span<const std::uint8_t> bytes) {
    // Non-blocking, so that a pipe without a reader fails instead of hanging.
    Descriptor file(::openat(place.folder.fd, place.base.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return WriteResult::CannotCreate;
    if (!writeAll(file.fd, bytes)) return WriteResult::WriteFailed;
    return file.closeNow() ? WriteResult::Written : WriteResult::WriteFailed;
}

bool overwrite(int fd, std::span<const std::uint8_t> bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Writes over the old file itself, so that its other names, its owner and
// its folder stay as they are; a failed write puts the old bytes back.
WriteResult writeInPlace(int fd, const struct stat& old, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> oldBytes(static_cast<std::size_t>(old.st_size));
    if (!readAll(fd, oldBytes)) return WriteResult::CannotCreate;
    if (overwrite(fd, bytes)) return WriteResult::Written;
    overwrite(fd, oldBytes);
    return WriteResult::WriteFailed;
}

// Writes the bytes to a new file that replaces the old one only once every
// byte is written and flushed. The old file, open for writing in oldFile
// when there is one, is written in place where it cannot be replaced whole:
// its folder may not be written, or the new file could not keep its owner.
WriteResult writeReplacing(const Place& place, int oldFile, std::span<const std::uint8_t> bytes, Leftovers leftovers) {
    if (leftovers == Leftovers::Remove) parts::removeLeftovers(place.folder.fd);
    parts::Temporary temporary(place.folder.fd, parts::unnamedCanBeNamed());
    if (temporary.file.fd < 0) {
        const bool folderClosed = errno == EACCES || errno == EPERM || errno == EROFS;
        return place.exists && folderClosed ? writeInPlace(oldFile, place.info, bytes) : WriteResult::CannotCreate;
    }
    struct stat made {};
    if (place.exists &&
        (::fstat(temporary.file.fd, &made) != 0 || !parts::takeOwnerAndMode(temporary.file.fd, made, place.info))) {
        return writeInPlace(oldFile, place.info, bytes);
    }
    if (!writeAll(temporary.file.fd, bytes) || ::fsync(temporary.file.fd) != 0 || !temporary.renameTo(place.base)) {
        return WriteResult::WriteFailed;
    }
    return parts::syncFolder(place.folder.fd) ? WriteResult::Written : WriteResult::WriteFailed;
}

}  // namespace

std::int64_t fileSize(const std::string& name) {
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0) return missingFile;
    if (S_ISDIR(info.st_mode)) return folder;
    return static_cast<std::int64_t>(info.st_size);
}

ReadResult readFileStart(const std::string& name, std::span<std::uint8_t> into, std::size_t& count) {
    count = 0;
    Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return ReadResult::CannotOpen;
    while (count < into.size()) {
        const ssize_t got = ::read(file.fd, into.data() + count, into.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReadResult::ReadFailed;
        if (got == 0) break;
        count += static_cast<std::size_t>(got);
    }
    return ReadResult::Read;
}

WriteResult writeWholeFile(const std::string& name, std::span<const std::uint8_t> bytes, Leftovers leftovers) {
    Place place;
    if (name.empty() || !findPlace(name, place)) return WriteResult::CannotCreate;
    if (!place.exists) return writeReplacing(place, -1, bytes, leftovers);
    if (S_ISDIR(place.info.st_mode)) return WriteResult::CannotCreate;
    if (!S_ISREG(place.info.st_mode)) return writeDirectly(place, bytes);
    Descriptor oldFile(parts::openOldFile(place.folder.fd, place.base));
    if (oldFile.fd < 0 || ::fstat(oldFile.fd, &place.info) != 0) return WriteResult::CannotCreate;
    // Replacing a file with other names would split it from them.
    if (place.info.st_nlink > 1) return writeInPlace(oldFile.fd, place.info, bytes);
    return writeReplacing(place, oldFile.fd, bytes, leftovers);
}

}  // namespace files
