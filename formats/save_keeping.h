#pragma once

// The atomic save's keeping of the file it replaces: its old bytes go into
// the store of versions in the state folder first. The keeping never stops
// a save; what went wrong with the store waits to be told (takeStoreProblem).

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/version_store.h"

namespace versions {

// <stateFolder>/versions; empty where there is no state folder.
std::string storeFolder();

// The name under which the file's versions are kept: absolute, with every
// link resolved; a missing file's folder is resolved and its own name kept.
std::string keptName(const std::string& name);

// The old file, open in oldFile (for reading where the user may read it),
// that the save of newBytes is about to replace under base in the open
// folder, where it is to be kept: not where TESSERY_JOURNAL=off, where the
// old bytes are the new ones, cannot be read or are more than any font file
// to import.
struct OldVersion {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::int64_t keptAt = 0;
};
std::optional<OldVersion> oldVersionOf(int folder, const std::string& base, int oldFile, const struct stat& old,
                                       std::span<const std::uint8_t> newBytes);

// Keeps them in the store of the state folder, all at once; a problem waits
// for takeStoreProblem.
void keepOldVersions(std::span<const OldVersion> old);

// Both for one file.
void keepBeforeReplacing(int folder, const std::string& base, int oldFile, const struct stat& old,
                         std::span<const std::uint8_t> newBytes);

// The first problem of the store since the last call, for the caller to
// tell; nullopt where there was none.
std::optional<StoreProblem> takeStoreProblem();

}  // namespace versions
