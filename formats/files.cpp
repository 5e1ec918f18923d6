#include "formats/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "formats/folder_walk.h"
#include "formats/save_keeping.h"
#include "formats/save_parts.h"
#include "formats/write_in_place.h"

namespace files {
namespace {

using parts::Descriptor;
using parts::Leaves;
using parts::maxLinks;
using parts::mayFollow;
using parts::SaveStep;
using parts::Step;
using parts::stepOf;
using parts::WalkFailure;
using parts::withReason;
using parts::writeAll;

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

// The path a link's target stands for, for a message: relative to the
// folder of the link.
std::string shownTarget(const std::string& link, const std::string& target) {
    if (target.starts_with('/') || link.find('/') == std::string::npos) return target;
    return link.substr(0, link.rfind('/') + 1) + target;
}

// Where the bytes go: the last part of the name in its open folder, after
// every symbolic link has been followed.
struct Place {
    Descriptor folder;
    std::string base;
    bool exists = false;
    struct stat info {};
};

// The folder of the path, relative to the folder at, with its links
// followed under the rule for protected links; shown is how the user names
// the path.
SaveStep openFolderOf(int at, const std::string& path, const std::string& shown, int& hops, Descriptor& folder) {
    WalkFailure failure;
    const std::string shownAt = shown.substr(0, shown.size() - path.size());
    folder.reset(parts::openFolderFollowingSafely(at, folderOf(path), shownAt, hops, failure));
    SaveStep opened = stepOf(folder.fd < 0 ? Step::CannotCreate : Step::Done, failure.error, false);
    opened.refusedLink = failure.refusedLink;
    return opened;
}

// Follows the links from the name to the file that is finally written, each
// under the rule for protected links (mayFollow); the last link may name a
// file that does not exist yet. A failure for a folder part that cannot be
// opened, a name without a last part, a loop of links and a link that may
// not be followed.
SaveStep findPlace(const std::string& name, Place& place) {
    std::string path = name;
    std::string shown = name;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        const int at = place.folder.fd < 0 ? AT_FDCWD : place.folder.fd;
        if (SaveStep opened = openFolderOf(at, path, shown, hops, place.folder); opened.result != Step::Done) {
            return opened;
        }
        place.base = baseOf(path);
        if (place.base.empty()) return stepOf(Step::CannotCreate, EISDIR, false);
        if (::fstatat(place.folder.fd, place.base.c_str(), &place.info, AT_SYMLINK_NOFOLLOW) != 0) {
            place.exists = false;
            return stepOf(errno == ENOENT ? Step::Done : Step::CannotCreate, errno, false);
        }
        place.exists = true;
        if (!S_ISLNK(place.info.st_mode)) return stepOf(Step::Done, 0, true);
        if (!mayFollow(place.folder.fd, place.info)) {
            SaveStep refused = stepOf(Step::CannotCreate, EACCES, true);
            refused.refusedLink = shown;
            return refused;
        }
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlinkat(place.folder.fd, place.base.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return stepOf(Step::CannotCreate, length < 0 ? errno : ENAMETOOLONG, true);
        }
        path.assign(target.data(), static_cast<std::size_t>(length));
        shown = shownTarget(shown, path);
    }
    return stepOf(Step::CannotCreate, ELOOP, true);
}

SaveStep writeDirectly(const Place& place, std::span<const std::uint8_t> bytes) {
    // Non-blocking, so that a pipe without a reader fails instead of hanging.
    Descriptor file(
        ::openat(place.folder.fd, place.base.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return stepOf(Step::CannotCreate, errno, true);
    if (writeAll(file.fd, bytes) && file.closeNow()) return stepOf(Step::Done, 0, true);
    SaveStep failed = stepOf(Step::WriteFailed, errno, true);
    failed.leaves = Leaves::Unknown;
    return failed;
}

// The new file under the target's name: a new name is linked to it at once,
// so that a killed save leaves nothing; an old file is replaced by a rename
// from a short name, as no call replaces a name with an unnamed file.
bool putInPlace(parts::Temporary& temporary, const Place& place) {
    if (!place.exists && temporary.linkAs(place.base)) return true;
    return (place.exists || errno == EEXIST) && temporary.renameTo(place.base);
}

// Writes the bytes to a new file that replaces the old one only once every
// byte is written and flushed. The old file, open for writing in oldFile
// when there is one, is written in place where it cannot be replaced whole:
// its folder may not be written, or the new file could not keep its owner.
SaveStep writeReplacing(const Place& place, int oldFile, std::span<const std::uint8_t> bytes) {
    parts::Temporary temporary(place.folder.fd, parts::unnamedCanBeNamed());
    if (temporary.file.fd < 0) {
        const int error = errno;
        const bool folderClosed = error == EACCES || error == EPERM || error == EROFS;
        if (place.exists && folderClosed) return parts::writeInPlace(oldFile, place.folder.fd, place.info, bytes);
        return stepOf(Step::CannotCreate, error, place.exists);
    }
    struct stat made {};
    if (place.exists &&
        (::fstat(temporary.file.fd, &made) != 0 || !parts::takeOwnerAndMode(temporary.file.fd, made, place.info))) {
        return parts::writeInPlace(oldFile, place.folder.fd, place.info, bytes);
    }
    if (!writeAll(temporary.file.fd, bytes) || ::fsync(temporary.file.fd) != 0 || !putInPlace(temporary, place)) {
        return stepOf(Step::WriteFailed, errno, place.exists);
    }
    if (parts::syncFolder(place.folder.fd)) return stepOf(Step::Done, 0, place.exists);
    SaveStep unsynced = stepOf(Step::WriteFailed, errno, place.exists);
    unsynced.leaves = Leaves::NewFileUnsynced;
    return unsynced;
}

}  // namespace

std::int64_t fileSize(const std::string& name) {
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0) return missingFile;
    if (S_ISDIR(info.st_mode)) return folder;
    return static_cast<std::int64_t>(info.st_size);
}

formats::Outcome<std::size_t> readFileStart(const std::string& name, std::span<std::uint8_t> into) {
    using formats::ProblemKind;
    std::size_t count = 0;
    Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return formats::Problem{ProblemKind::CannotOpen, withReason("cannot be opened", errno), name};
    while (count < into.size()) {
        const ssize_t got = ::read(file.fd, into.data() + count, into.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return formats::Problem{ProblemKind::ReadFailed, withReason("cannot be read", errno), name};
        if (got == 0) break;
        count += static_cast<std::size_t>(got);
    }
    return count;
}

formats::Outcome<void> saveWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                     Leftovers leftovers) {
    return parts::outcomeOf(parts::saveStep(name, bytes, leftovers), name);
}

SaveStep parts::saveStep(const std::string& name, std::span<const std::uint8_t> bytes, Leftovers leftovers) {
    if (name.empty()) return stepOf(Step::CannotCreate, ENOENT, false);
    Place place;
    if (SaveStep found = findPlace(name, place); found.result != Step::Done) return found;
    if (place.exists && S_ISDIR(place.info.st_mode)) return stepOf(Step::CannotCreate, EISDIR, true);
    if (place.exists && !S_ISREG(place.info.st_mode)) return writeDirectly(place, bytes);
    if (leftovers == Leftovers::Remove) parts::removeLeftovers(place.folder.fd);
    if (!place.exists) return writeReplacing(place, -1, bytes);
    Descriptor oldFile(parts::openOldFile(place.folder.fd, place.base));
    if (oldFile.fd < 0 || ::fstat(oldFile.fd, &place.info) != 0) return stepOf(Step::CannotCreate, errno, true);
    versions::keepBeforeReplacing(place.folder.fd, place.base, oldFile.fd, place.info, bytes);
    // Replacing a file with other names would split it from them.
    if (place.info.st_nlink > 1) return parts::writeInPlace(oldFile.fd, place.folder.fd, place.info, bytes);
    return writeReplacing(place, oldFile.fd, bytes);
}

}  // namespace files
