#pragma once

// The earlier versions of files, kept in a store folder before a save
// replaces them: each content once, under its SHA-256 (objects/), and for
// each file, by its absolute name with every link resolved, the list of its
// versions, oldest first (paths/). The store is changed only under its lock,
// and every file of it is written whole under a temporary name and renamed,
// so that two programs keeping versions at once, or a kill, leave it whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/outcome.h"

namespace versions {

struct Limits {
    // The newest versions kept of each file.
    std::size_t perFile = 20;
    // All the contents together; the oldest versions of all files go first.
    std::uint64_t totalBytes = std::uint64_t{64} * 1024 * 1024;
};

struct Version {
    // When the save replaced it, in nanoseconds since 1970.
    std::int64_t keptAt = 0;
    std::uint64_t size = 0;
    // Its content's SHA-256, in hexadecimal.
    std::string digest;
};

// Why the store could not be written: the folder and the system's error.
struct StoreProblem {
    std::string folder;
    std::string reason;
};

// Bytes to keep as the newest version of a file (a keptName).
struct Keeping {
    std::string file;
    std::span<const std::uint8_t> bytes;
    std::int64_t keptAt = 0;
};

// Keeps each in order, unless its file's newest version holds its bytes
// already, then removes what the limits leave no room for; the store is
// flushed to disk before the call returns, once for all. The store folder and
// those above it are made as needed.
std::optional<StoreProblem> keepVersions(const std::string& store, std::span<const Keeping> keeping,
                                         Limits limits = {});

// The same for one.
std::optional<StoreProblem> keepVersion(const std::string& store, const std::string& file,
                                        std::span<const std::uint8_t> bytes, std::int64_t keptAt, Limits limits = {});

// The file's versions, the newest first; a list that is not one of ours is
// read as none, and its lines that cannot be read are left out.
std::vector<Version> versionsOf(const std::string& store, const std::string& file);

// The version's bytes; BadContent where its content is missing from the
// store or differs from its digest.
formats::Outcome<std::vector<std::uint8_t>> readVersion(const std::string& store, const Version& version);

// The time a version was kept, in local time to the second:
// "2026-12-26 10:52:24".
std::string keptAtText(std::int64_t keptAt);

}  // namespace versions
