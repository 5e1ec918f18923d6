#include "formats/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace files {
namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    void reset(int value) {
        if (fd >= 0) ::close(fd);
        fd = value;
    }
    bool closeNow() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

// Linux follows at most this many links in one name.
constexpr int maxLinks = 40;
constexpr std::string_view temporaryPrefix = ".tessery-";
constexpr std::size_t temporaryRandomLength = 6;

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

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

// A folder opened for the calls that name files relative to it, so that no
// call needs the whole path and every name the file system allows works. A
// folder the user may not list is still usable, only not synced.
int openFolder(int at, const std::string& path) {
    const int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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

std::string temporaryName() {
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(temporaryPrefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i) name += letters[pick(random)];
    return name;
}

bool isTemporaryName(std::string_view name) {
    return name.size() == temporaryPrefix.size() + temporaryRandomLength && name.starts_with(temporaryPrefix);
}

// A save killed between naming its temporary file and renaming it leaves
// the file behind. A living save holds a lock on its temporary file, so a
// file of that name that nobody locks is such a leftover.
void removeIfLeftover(int folder, const std::string& name) {
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat named {};
    if (file.fd < 0 || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(file.fd, &opened) != 0) return;
    // The name must still be the file just locked, not a save's finished file.
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev) {
        ::unlinkat(folder, name.c_str(), 0);
    }
}

void removeLeftovers(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& name : names) removeIfLeftover(folder, name);
}

// An unnamed file can be named only through /proc without extra privileges.
bool unnamedCanBeNamed() { return ::access("/proc/self/fd", X_OK) == 0; }

bool unnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The new content's file: unnamed where the file system allows it, so that
// a crash leaves nothing, and given a short name only once it is complete.
// Where unnamed files are not supported it has a short name from the
// start. A name that is never renamed onto the target is removed.
struct Temporary {
    int folder;
    Descriptor file;
    std::string name;

    Temporary(int inFolder, bool unnamedCanBeNamed) : folder(inFolder) {
        const bool unnamedTried = unnamedCanBeNamed && tryUnnamed();
        if (!unnamedTried) createNamed();
        if (file.fd >= 0) ::flock(file.fd, LOCK_EX);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
    }

    // False where the file system has no unnamed files.
    bool tryUnnamed() {
        file.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        return file.fd >= 0 || !unnamedFilesUnsupported(errno);
    }

    void createNamed() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = temporaryName();
            file.reset(::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
            if (file.fd >= 0) return;
            if (errno != EEXIST) break;
        }
        name.clear();
    }

    bool giveName() {
        if (!name.empty()) return true;
        const std::string path = "/proc/self/fd/" + std::to_string(file.fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = temporaryName();
            if (::linkat(AT_FDCWD, path.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name = candidate;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    bool renameTo(const std::string& target) {
        if (!giveName() || ::renameat(folder, name.c_str(), folder, target.c_str()) != 0) return false;
        name.clear();
        return true;
    }
};

// The new file takes the old one's owner, group and mode. False when the
// process may not give it that owner or group.
bool takeOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return (made.st_mode & 07777) == (old.st_mode & 07777) || ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A folder that cannot be synced (one the user may not list, or a file
// system without it) keeps the rename as the system keeps it.
bool syncFolder(int folder) { return ::fsync(folder) == 0 || errno == EBADF || errno == EINVAL; }

// Writes the bytes to a new file that replaces the old one only once every
// byte is written and flushed. The old file, open for writing in oldFile
// when there is one, is written in place where it cannot be replaced whole:
// its folder may not be written, or the new file could not keep its owner.
WriteResult writeReplacing(const Place& place, int oldFile, std::span<const std::uint8_t> bytes, Leftovers leftovers) {
    if (leftovers == Leftovers::Remove) removeLeftovers(place.folder.fd);
    Temporary temporary(place.folder.fd, unnamedCanBeNamed());
    if (temporary.file.fd < 0) {
        const bool folderClosed = errno == EACCES || errno == EPERM || errno == EROFS;
        return place.exists && folderClosed ? writeInPlace(oldFile, place.info, bytes) : WriteResult::CannotCreate;
    }
    if (place.exists && !takeOwnerAndMode(temporary.file.fd, place.info)) {
        return writeInPlace(oldFile, place.info, bytes);
    }
    if (!writeAll(temporary.file.fd, bytes) || ::fsync(temporary.file.fd) != 0 || !temporary.renameTo(place.base)) {
        return WriteResult::WriteFailed;
    }
    return syncFolder(place.folder.fd) ? WriteResult::Written : WriteResult::WriteFailed;
}

// Opening the old file for writing asks what writing it directly would ask,
// so a file that the user may not write is refused even where its folder
// would let it be replaced. Read access, where granted, keeps the old bytes
// for a write in place.
int openOldFile(const Place& place) {
    const int fd = ::openat(place.folder.fd, place.base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::openat(place.folder.fd, place.base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// A batch's output whose new content waits, written but not yet flushed, in
// its temporary file.
struct Waiting {
    std::size_t index;
    std::unique_ptr<Temporary> temporary;
};

// Open files are limited; a batch waits with at most this many at a time.
constexpr std::size_t waitingAtOnce = 256;

// Whether the name is a plain file of one name, or no file yet, that a new
// file may replace; anything else takes the single save's paths.
// Opening the old file as the single save does tells at once whether there
// is one: a link fails to open, and a folder or a device shows in its kind.
bool replaceablePlainly(int folder, const std::string& base, bool& exists, struct stat& info) {
    if (base.empty() || base.find('/') != std::string::npos) return false;
    Place place;
    place.base = base;
    place.folder.fd = folder;
    Descriptor oldFile(openOldFile(place));
    place.folder.fd = -1;
    exists = oldFile.fd >= 0;
    if (!exists) return errno == ENOENT;
    return ::fstat(oldFile.fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// The output's new content in an unnamed file, or no file where the output
// needs the single save.
std::unique_ptr<Temporary> startReplacing(int folder, const FolderOutput& output, bool unnamedPossible,
                                          WriteResult& result) {
    bool exists = false;
    struct stat info {};
    if (!replaceablePlainly(folder, output.base, exists, info)) return nullptr;
    auto temporary = std::make_unique<Temporary>(folder, unnamedPossible);
    if (temporary->file.fd < 0 || (exists && !takeOwnerAndMode(temporary->file.fd, info))) return nullptr;
    result = writeAll(temporary->file.fd, output.bytes) ? WriteResult::Written : WriteResult::WriteFailed;
    return temporary;
}

// One flush of the file system for all the waiting files; where it reports
// an error, each file's own flush tells which failed.
void flushWaiting(std::vector<Waiting>& waiting, std::vector<WriteResult>& results) {
    if (waiting.empty() || ::syncfs(waiting.front().temporary->file.fd) == 0) return;
    for (Waiting& file : waiting) {
        if (::fsync(file.temporary->file.fd) != 0) results[file.index] = WriteResult::WriteFailed;
    }
}

void finishWaiting(int folder, std::vector<Waiting>& waiting, std::vector<WriteResult>& results,
                   std::span<const FolderOutput> outputs) {
    flushWaiting(waiting, results);
    std::vector<std::size_t> renamed;
    for (Waiting& file : waiting) {
        if (results[file.index] != WriteResult::Written) continue;
        if (file.temporary->renameTo(outputs[file.index].base)) {
            renamed.push_back(file.index);
        } else {
            results[file.index] = WriteResult::WriteFailed;
        }
    }
    waiting.clear();
    if (!syncFolder(folder)) {
        for (std::size_t index : renamed) results[index] = WriteResult::WriteFailed;
    }
}

std::string nameIn(const std::string& folder, const std::string& base) {
    return folder.empty() || folder.ends_with('/') ? folder + base : folder + "/" + base;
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
    Descriptor oldFile(openOldFile(place));
    if (oldFile.fd < 0 || ::fstat(oldFile.fd, &place.info) != 0) return WriteResult::CannotCreate;
    // Replacing a file with other names would split it from them.
    if (place.info.st_nlink > 1) return writeInPlace(oldFile.fd, place.info, bytes);
    return writeReplacing(place, oldFile.fd, bytes, leftovers);
}

void removeSaveLeftovers(const std::string& folder) {
    Descriptor opened(openFolder(AT_FDCWD, folder));
    if (opened.fd >= 0) removeLeftovers(opened.fd);
}

std::vector<WriteResult> writeFilesIntoFolder(const std::string& folder, std::span<const FolderOutput> outputs) {
    std::vector<WriteResult> results(outputs.size(), WriteResult::CannotCreate);
    Descriptor opened(openFolder(AT_FDCWD, folder));
    if (opened.fd >= 0) removeLeftovers(opened.fd);
    const bool unnamedPossible = unnamedCanBeNamed();
    std::vector<Waiting> waiting;
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        std::unique_ptr<Temporary> temporary =
            opened.fd < 0 ? nullptr : startReplacing(opened.fd, outputs[index], unnamedPossible, results[index]);
        if (!temporary) {
            results[index] = writeWholeFile(nameIn(folder, outputs[index].base), outputs[index].bytes, Leftovers::Keep);
        } else if (results[index] == WriteResult::Written) {
            waiting.push_back({index, std::move(temporary)});
            if (waiting.size() == waitingAtOnce) finishWaiting(opened.fd, waiting, results, outputs);
        }
    }
    if (opened.fd >= 0) finishWaiting(opened.fd, waiting, results, outputs);
    return results;
}

}  // namespace files
