/*
 * Does the file system steps that a store is built on. New content goes through writeWhole, which
 * fills a temporary file in the target folder and renames it over the final name; a later
 * syncFiles makes it durable. A writer killed before the rename leaves its temporary behind, and
 * removeStaleTemporaries finds it by prefix and age. None of these functions takes StoreLock
 * itself, so a caller that reads, changes and writes has to hold it around the whole sequence.
 */
#include "formats/store_files.h"

#include "formats/save_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace versions {
namespace {

constexpr std::string_view temporaryPrefix = ".new-";
constexpr time_t staleAge = 60 * 60;

// Unique in the folder among the writes of every thread and program.
std::string temporaryName() {
    // The process id tells programs apart and the atomic counter the writes within one: process
    // 4120 uses ".new-4120-0", then ".new-4120-1".
    static std::atomic<unsigned> counter{0};
    return std::string(temporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool makeFolders(const std::string& folder) {
    // The search starts after the root's slash, so "/a/b" makes "/a" and then "/a/b", where no
    // slash is left and substr takes the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // mkdir gives EEXIST for a plain file of that name too, so only this check tells that the path
    // is a folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool writeWhole(const std::string& folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::string temporary = folder + "/" + temporaryName();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = files::parts::writeAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) {
        // errno must name the step that failed: the write's was saved before close could change
        // it, else it is that of close or rename. It is put back after unlink.
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool syncFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path, std::uint64_t limit) {
    // O_NONBLOCK keeps open from waiting on a pipe without a writer, and O_NOFOLLOW refuses a
    // symbolic link as the last part of the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit) {
        bytes.emplace(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (bytes && done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) continue;
            // An end before the size fstat gave means the file shrank; the part read is dropped,
            // which also ends the loop.
            if (got <= 0) bytes.reset();
            if (got > 0) done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

void removeStaleTemporaries(const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        struct stat info {};
        std::string path = folder;
        path.append("/").append(name);
        if (name.starts_with(temporaryPrefix) && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::time(nullptr) - info.st_mtim.tv_sec > staleAge) {
            ::unlink(path.c_str());
        }
    }
}

StoreLock::StoreLock(const std::string& path) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return;
    }
    held = true;
}

StoreLock::~StoreLock() {
    // Closing the descriptor gives up the lock. The file stays, so that the next program locks the
    // same one.
    if (fd >= 0) ::close(fd);
}

}  // namespace versions
