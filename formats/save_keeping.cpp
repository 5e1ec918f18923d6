/*
 * Puts the content of a file that is about to be replaced into a store of old versions.
 * oldVersionOf takes the old bytes through the open file and keepOldVersions hands them to the
 * store; keepBeforeReplacing does both for one file. Failures are not returned to the saving code:
 * a problem of the store is noted until takeStoreProblem fetches it, and a file whose old bytes
 * cannot be read is passed over.
 */
#include "formats/save_keeping.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

#include "formats/import_file.h"
#include "formats/state_folder.h"

namespace versions {
namespace {

// Saves into one folder keep their files on a few threads at once.
std::mutex problemMutex;
std::optional<StoreProblem> untoldProblem;

void noteProblem(StoreProblem problem) {
    const std::lock_guard lock(problemMutex);
    // The first problem stays until it is fetched; later ones are dropped.
    if (!untoldProblem) untoldProblem = std::move(problem);
}

std::optional<std::string> folderName(int folder) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(link, target.data(), target.size());
    // readlink cuts a long target without saying so, so a filled buffer is taken as cut. A target
    // that does not start with a slash, such as a pipe's, is no path.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || target[0] != '/') return std::nullopt;
    return std::string(target.data(), static_cast<std::size_t>(length));
}

std::string joined(const std::string& folder, const std::string& base) {
    return folder.ends_with('/') ? folder + base : folder + "/" + base;
}

std::optional<std::vector<std::uint8_t>> oldBytes(int fd, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the file's offset alone. A 0 before size is reached means that the file
        // became shorter, and half a version is not kept.
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::int64_t nanosecondsNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::string storeFolder() {
    const std::string state = files::stateFolder();
    // An empty state folder stays empty rather than becoming "/versions"; oldVersionOf takes empty
    // as having nowhere to keep.
    return state.empty() ? state : state + "/versions";
}

std::string keptName(const std::string& name) {
    if (char* resolved = ::realpath(name.c_str(), nullptr)) {
        std::string whole = resolved;
        std::free(resolved);
        return whole;
    }
    // realpath fails for a file that does not exist yet, so its folder is resolved alone and the
    // last part put back. For "/b" the folder is "/", and joined adds no second slash.
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
        std::string whole = joined(resolved, base);
        std::free(resolved);
        return whole;
    }
    return name;
}

std::optional<OldVersion> oldVersionOf(int folder, const std::string& base, int oldFile, const struct stat& old,
                                       std::span<const std::uint8_t> newBytes) {
    // The size is checked before oldBytes allocates that many bytes.
    if (files::keepingOff() || !S_ISREG(old.st_mode) || old.st_size > formats::maxImportBytes) return std::nullopt;
    if (storeFolder().empty()) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = oldBytes(oldFile, static_cast<std::size_t>(old.st_size));
    // A save that changes nothing makes no version.
    if (!bytes || std::equal(bytes->begin(), bytes->end(), newBytes.begin(), newBytes.end())) return std::nullopt;
    const std::optional<std::string> folderPath = folderName(folder);
    if (!folderPath) return std::nullopt;
    return OldVersion{joined(*folderPath, base), std::move(*bytes), nanosecondsNow()};
}

void keepOldVersions(std::span<const OldVersion> old) {
    if (old.empty()) return;
    std::vector<Keeping> keeping;
    keeping.reserve(old.size());
    for (const OldVersion& one : old) keeping.push_back({one.file, one.bytes, one.keptAt});
    if (std::optional<StoreProblem> problem = keepVersions(storeFolder(), keeping)) noteProblem(std::move(*problem));
}

void keepBeforeReplacing(int folder, const std::string& base, int oldFile, const struct stat& old,
                         std::span<const std::uint8_t> newBytes) {
    if (std::optional<OldVersion> version = oldVersionOf(folder, base, oldFile, old, newBytes)) {
        keepOldVersions({&*version, 1});
    }
}

std::optional<StoreProblem> takeStoreProblem() {
    const std::lock_guard lock(problemMutex);
    // Taking the problem also clears it, so it is told once and noteProblem can record the next.
    return std::exchange(untoldProblem, std::nullopt);
}

}  // namespace versions
