#include "formats/folder_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "formats/save_parts.h"

namespace files::parts {
namespace {

// The walk so far: the folder reached, the path still to walk, and the
// user's name for the folder reached.
struct Walk {
    Descriptor folder;
    std::string rest;
    std::string shown;
};

Descriptor openRoot() { return Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)); }

// Moves the leading slashes of the rest to the name shown; a name that
// starts from the root starts the walk there.
bool startAnyRoot(Walk& walk) {
    if (!walk.rest.starts_with('/')) return true;
    walk.folder = openRoot();
    const std::size_t slashes = walk.rest.find_first_not_of('/');
    const std::size_t count = slashes == std::string::npos ? walk.rest.size() : slashes;
    walk.shown = walk.rest.substr(0, count);
    walk.rest.erase(0, count);
    return walk.folder.fd >= 0;
}

std::string takePart(std::string& rest) {
    const std::size_t end = rest.find('/');
    std::string part = rest.substr(0, end);
    const std::size_t next = end == std::string::npos ? rest.size() : rest.find_first_not_of('/', end);
    rest.erase(0, next == std::string::npos ? rest.size() : next);
    return part;
}

bool readLink(int link, std::string& target) {
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(link, "", text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) {
        if (length >= 0) errno = ENAMETOOLONG;
        return false;
    }
    target.assign(text.data(), static_cast<std::size_t>(length));
    return true;
}

// One part of the path: a folder to go into, or a link whose target takes
// its place in the rest. False with errno and, for a refused link, its
// name in the failure.
bool step(Walk& walk, int& hops, WalkFailure& failure) {
    const std::string before = walk.shown;
    const std::string part = takePart(walk.rest);
    if (part.empty() || part == ".") return true;
    walk.shown += part + (walk.rest.empty() ? "" : "/");
    // A folder is opened as one, which mounts what an automounter keeps there.
    Descriptor next(::openat(walk.folder.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd >= 0) {
        walk.folder = std::move(next);
        return true;
    }
    if (errno != ENOTDIR) return false;
    next.reset(::openat(walk.folder.fd, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (next.fd < 0 || ::fstat(next.fd, &info) != 0) return false;
    if (!S_ISLNK(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (!mayFollow(walk.folder.fd, info)) {
        failure.refusedLink = before + part;
        errno = EACCES;
        return false;
    }
    std::string target;
    if (++hops > maxLinks) {
        errno = ELOOP;
        return false;
    }
    if (!readLink(next.fd, target)) return false;
    walk.rest = walk.rest.empty() ? target : target + "/" + walk.rest;
    walk.shown = before;
    return startAnyRoot(walk);
}

}  // namespace

bool mayFollow(int folder, const struct stat& link) {
    struct stat info {};
    if (link.st_uid == ::geteuid()) return true;
    if (::fstat(folder, &info) != 0) return false;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (info.st_mode & shared) != shared || info.st_uid == link.st_uid;
}

int openFolderFollowingSafely(int at, const std::string& path, const std::string& shownAt, int& hops,
                              WalkFailure& failure) {
    if (path.empty()) {
        failure.error = ENOENT;
        return -1;
    }
    Walk walk{Descriptor(), path, shownAt};
    if (!path.starts_with('/')) walk.folder.reset(::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!startAnyRoot(walk) || walk.folder.fd < 0) {
        failure.error = errno;
        return -1;
    }
    while (!walk.rest.empty()) {
        if (!step(walk, hops, failure)) {
            failure.error = errno;
            return -1;
        }
    }
    const int opened = openFolder(walk.folder.fd, ".");
    if (opened < 0) failure.error = errno;
    return opened;
}

}  // namespace files::parts
