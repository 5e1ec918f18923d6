#include "formats/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace files {
namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    bool closeNow() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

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

// Follows a chain of symbolic links to the name that is finally written;
// the last link may point to a file that does not exist yet.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
        if (length <= 0) return path;
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.front() != '/') next = folderOf(path).append("/").append(next);
        path = std::move(next);
    }
    return path;
}

WriteResult writeDirectly(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Non-blocking, so that a pipe without a reader fails instead of hanging.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return WriteResult::CannotCreate;
    if (!writeAll(file.fd, bytes)) return WriteResult::WriteFailed;
    return file.closeNow() ? WriteResult::Written : WriteResult::WriteFailed;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

WriteResult writeReplacing(const std::string& path, bool exists, mode_t oldMode, std::span<const std::uint8_t> bytes) {
    std::string temporary = folderOf(path) + "/." + baseOf(path) + ".XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (file.fd < 0) return WriteResult::CannotCreate;
    const bool written = ::fchmod(file.fd, exists ? (oldMode & 07777) : newFileMode()) == 0 &&
                         writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    if (!file.closeNow() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return WriteResult::WriteFailed;
    }
    return WriteResult::Written;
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

WriteResult writeWholeFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (name.empty()) return WriteResult::CannotCreate;
    const std::string path = resolveLinks(name);
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return WriteResult::CannotCreate;
    if (exists && !S_ISREG(info.st_mode)) return writeDirectly(path, bytes);
    return writeReplacing(path, exists, exists ? info.st_mode : 0, bytes);
}

}  // namespace files
