#pragma once

// The plain file steps of the state folder's stores: folders made as needed,
// whole files written under a temporary name and renamed, whole reads, and
// a lock that one program holds at a time. Failures leave errno set.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace versions {

// Makes the folder and those above it that are missing, each for the user
// alone.
bool makeFolders(const std::string& folder);

// The file, replaced whole by the bytes: a reader sees the old content or
// the new one, never a part. It is flushed by the next syncFiles.
bool writeWhole(const std::string& folder, const std::string& name, std::span<const std::uint8_t> bytes);

// Flushes the file system that holds the folder: once for all the files a
// keeping wrote, where a flush of each would cost as much as the rest.
bool syncFiles(const std::string& folder);

// The whole file, nullopt where it cannot be read or holds more than limit
// bytes.
std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path, std::uint64_t limit);

// The names in the folder, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder);

// Removes the temporary files of writeWhole that a kill left in the folder:
// those older than an hour, an age no write reaches.
void removeStaleTemporaries(const std::string& folder);

// Held from construction to destruction: the exclusive lock of the file,
// made as needed. held is false where it could not be taken.
struct StoreLock {
    int fd = -1;
    bool held = false;
    explicit StoreLock(const std::string& path);
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();
};

}  // namespace versions
