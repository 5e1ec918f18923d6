#include "formats/save_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save_marks.h"

namespace files::parts {
namespace {

constexpr std::string_view temporaryPrefix = ".tessery-";
constexpr std::size_t temporaryRandomLength = 6;
// A leftover whose maker cannot be shown to have ended may still be a save
// in progress that holds no lock (one on a file system without locks): it
// is removed only once it is this old.
constexpr time_t leftoverAge = 60;

// One generator a thread, seeded once: a random device read for every
// name cost more than the rest of a save of a small file. The name carries
// the saving process's number, so that the next save can tell a killed
// save's leftover from a living one's at once.
std::string temporaryName() {
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(temporaryPrefix);
    name += std::to_string(::getpid());
    name += '-';
    for (std::size_t i = 0; i < temporaryRandomLength; ++i) name += letters[pick(random)];
    return name;
}

// What a name says of the file: whether it is a save's temporary file and
// which process made it (0 for the names of older versions, which tell no
// process).
struct TemporaryName {
    bool matches = false;
    pid_t maker = 0;
};

TemporaryName readTemporaryName(std::string_view name) {
    if (!name.starts_with(temporaryPrefix)) return {};
    name.remove_prefix(temporaryPrefix.size());
    if (name.size() == temporaryRandomLength) return {true, 0};
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash > 9 || name.size() != dash + 1 + temporaryRandomLength) return {};
    pid_t maker = 0;
    for (const char digit : name.substr(0, dash)) {
        if (digit < '0' || digit > '9') return {};
        maker = maker * 10 + (digit - '0');
    }
    return {maker > 0, maker};
}

bool processHasEnded(pid_t maker) { return maker != ::getpid() && ::kill(maker, 0) != 0 && errno == ESRCH; }

// Only the user's own plain files count: in a folder that others may write
// (/tmp) a file of the name may be anyone's, and root may remove them all.
bool mayBeLeftover(const struct stat& info, const TemporaryName& name) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
    if (name.maker > 0 && processHasEnded(name.maker)) return true;
    // A save's temporary file is written to its end before it is named.
    return ::time(nullptr) - info.st_mtim.tv_sec > leftoverAge;
}

// A save killed between naming its temporary file and renaming it leaves
// the file behind. A living save holds a lock on its temporary file, so a
// file of that name that nobody locks is such a leftover. The name is
// looked at before it is opened, and never followed, so that no other file
// is opened or removed through it.
void removeIfLeftover(int folder, const std::string& name, const TemporaryName& kind) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !mayBeLeftover(named, kind)) return;
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    // The name must still be the file just locked, not a save's finished file.
    struct stat now {};
    if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == opened.st_ino &&
        now.st_dev == opened.st_dev) {
        ::unlinkat(folder, name.c_str(), 0);
    }
}

bool unnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Links the unnamed file under the name. The file's descriptor alone spares
// the look-up of its name under /proc, which costs more than the rest of the
// link; kernels before 6.10 allow that only with a privilege and refuse with
// ENOENT, and then /proc is used from then on.
bool linkUnnamed(int fd, int folder, const char* name) {
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT) return false;
        byDescriptor.store(false, std::memory_order_relaxed);
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

int openFolder(int at, const std::string& path) {
    const int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int openOldFile(int folder, const std::string& base) {
    const int fd = ::openat(folder, base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::openat(folder, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

void removeLeftovers(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::pair<std::string, TemporaryName>> names;
    while (const dirent* entry = ::readdir(entries)) {
        const TemporaryName kind = readTemporaryName(entry->d_name);
        if (kind.matches) names.emplace_back(entry->d_name, kind);
    }
    ::closedir(entries);
    for (const auto& [name, kind] : names) removeIfLeftover(folder, name, kind);
}

bool unnamedCanBeNamed() { return ::access("/proc/self/fd", X_OK) == 0; }

Temporary::Temporary(int inFolder, bool unnamedCanBeNamed) : folder(inFolder) {
    const bool unnamedTried = unnamedCanBeNamed && tryUnnamed();
    if (!unnamedTried) createNamed();
    if (file.fd >= 0) ::flock(file.fd, LOCK_EX);
}

Temporary::~Temporary() {
    if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
}

// False where the file system has no unnamed files.
bool Temporary::tryUnnamed() {
    file.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    return file.fd >= 0 || !unnamedFilesUnsupported(errno);
}

void Temporary::createNamed() {
    markFolderOfNamedFile(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        file.reset(::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (file.fd >= 0) return;
        if (errno != EEXIST) break;
    }
    name.clear();
}

bool Temporary::giveName() {
    if (!name.empty()) return true;
    markFolderOfNamedFile(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryName();
        if (linkUnnamed(file.fd, folder, candidate.c_str())) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool Temporary::renameTo(const std::string& target) {
    if (!giveName() || ::renameat(folder, name.c_str(), folder, target.c_str()) != 0) return false;
    name.clear();
    return true;
}

bool Temporary::linkAs(const std::string& target) {
    if (!name.empty()) return renameTo(target);
    return linkUnnamed(file.fd, folder, target.c_str());
}

bool takeOwnerAndMode(int fd, const struct stat& made, const struct stat& old) {
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return (made.st_mode & 07777) == (old.st_mode & 07777) || ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool syncFolder(int folder) { return ::fsync(folder) == 0 || errno == EBADF || errno == EINVAL; }

std::string withReason(const std::string& what, int error) {
    return error == 0 ? what : what + ": " + std::strerror(error);
}

namespace {

std::string problemText(const SaveStep& step) {
    if (!step.refusedLink.empty()) {
        return "is not written: the symbolic link " + step.refusedLink +
               " belongs to another user, in a sticky folder that anyone may write, and is not followed";
    }
    if (step.result == Step::CannotCreate) return withReason("cannot be created or replaced", step.error);
    std::string failed = withReason("could not be written in full", step.error);
    switch (step.leaves) {
        case Leaves::OldFile: return failed + "; the old file of that name is as it was";
        case Leaves::OldFileChanged: return failed + "; the old file of that name may not be as it was";
        case Leaves::NoFile: return failed + "; no file of that name was made";
        case Leaves::NewFileUnsynced:
            return withReason("was written, but its folder could not be synced", step.error) +
                   "; the new file may not outlast a crash";
        case Leaves::Unknown: break;
    }
    return failed;
}

}  // namespace

formats::Outcome<void> outcomeOf(const SaveStep& step, const std::string& file) {
    if (step.result == Step::Done) return {};
    const auto kind =
        step.result == Step::CannotCreate ? formats::ProblemKind::CannotCreate : formats::ProblemKind::WriteFailed;
    return formats::Problem{kind, problemText(step), file};
}

}  // namespace files::parts
