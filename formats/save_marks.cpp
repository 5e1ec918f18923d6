#include "formats/save_marks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/folder_walk.h"
#include "formats/save_parts.h"
#include "formats/state_folder.h"
#include "formats/store_files.h"

namespace files {
namespace {

using parts::Descriptor;

// A mark that lists more than this is not the work of a save.
constexpr std::size_t largestMark = std::size_t{1} << 20;

// TESSERY_JOURNAL=off leaves the state folder alone.
std::string marksFolder() {
    if (keepingOff()) return {};
    const std::string state = stateFolder();
    return state.empty() ? std::string() : state + "/saves";
}

// This process's marks. A child made by fork shares the parent's open mark
// and its lock, so it starts its own.
struct Marks {
    std::mutex lock;
    pid_t owner = 0;
    Descriptor file;
    std::string name;
    std::set<std::pair<dev_t, ino_t>> folders;
    bool unwritable = false;

    ~Marks() {
        if (owner == ::getpid() && !name.empty()) ::unlink(name.c_str());
    }

    void startAfterFork() {
        if (owner == ::getpid()) return;
        file.reset(-1);
        name.clear();
        folders.clear();
        unwritable = false;
        owner = ::getpid();
    }
};

Marks& marks() {
    static Marks processMarks;
    return processMarks;
}

// A start that removes marks may take a new one before it is locked; the
// lock is taken again on a mark that still has its name.
bool stillNamed(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

bool openMarks(Marks& marks) {
    const std::string folder = marksFolder();
    if (folder.empty() || !versions::makeFolders(folder)) return false;
    std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(random());
        Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
        if (file.fd < 0 && errno == EEXIST) continue;
        if (file.fd < 0 || ::flock(file.fd, LOCK_EX) != 0) return false;
        if (!stillNamed(file.fd)) continue;
        marks.file = std::move(file);
        marks.name = std::move(name);
        return true;
    }
    return false;
}

bool nameOfFolder(int folder, std::string& name) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = ::readlink(link, text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size() || text[0] != '/') return false;
    name.assign(text.data(), static_cast<std::size_t>(length));
    return name.find('\n') == std::string::npos;
}

std::vector<std::string> linesOf(int fd) {
    std::string text;
    char block[4096];
    ssize_t got = 0;
    while (text.size() < largestMark && (got = ::read(fd, block, sizeof block)) > 0) {
        text.append(block, static_cast<std::size_t>(got));
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The folders are opened as a save opens them, so that a link planted in a
// shared folder since does not lead the removal elsewhere.
void removeLeftoversIn(const std::string& folderName) {
    int hops = 0;
    parts::WalkFailure failure;
    const Descriptor folder(parts::openFolderFollowingSafely(AT_FDCWD, folderName, "", hops, failure));
    if (folder.fd >= 0) parts::removeLeftovers(folder.fd);
}

// A mark that no living process locks: its folders' leftovers go, then the
// mark, still locked, so that no other start reads it half removed.
void removeEndedMark(int marksAt, const char* name) {
    const Descriptor mark(::openat(marksAt, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (mark.fd < 0 || ::fstat(mark.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::flock(mark.fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(mark.fd)) {
        return;
    }
    for (const std::string& folder : linesOf(mark.fd)) removeLeftoversIn(folder);
    ::unlinkat(marksAt, name, 0);
}

}  // namespace

void markFolderOfNamedFile(int folder) {
    struct stat info {};
    if (keepingOff() || ::fstat(folder, &info) != 0) return;
    Marks& process = marks();
    const std::lock_guard<std::mutex> held(process.lock);
    process.startAfterFork();
    if (process.unwritable || !process.folders.emplace(info.st_dev, info.st_ino).second) return;
    std::string name;
    if (!nameOfFolder(folder, name)) return;
    if (process.file.fd < 0 && !openMarks(process)) {
        process.unwritable = true;
        return;
    }
    name += '\n';
    if (!parts::writeAll(process.file.fd, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()))) {
        process.folders.erase({info.st_dev, info.st_ino});
    }
}

void removeLeftoversOfEndedSaves() {
    const std::string folder = marksFolder();
    DIR* entries = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (entries == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names) removeEndedMark(::dirfd(entries), name.c_str());
    ::closedir(entries);
}

}  // namespace files
