#pragma once

// The whole content of a file to import, read carefully: its size is looked
// at first, so that a folder, a missing or empty file and one too large for
// any font are refused before a byte is read.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/outcome.h"

namespace formats {

// More than the largest font file a user imports (a BDF of all 65,536 glyphs
// of Unicode's first plane at 8 x 8 is about 7 MiB), little enough to read
// at once.
constexpr std::int64_t maxImportBytes = std::int64_t{16} * 1024 * 1024;

// The file's bytes, else NoFile, Folder, Empty, TooLarge (more than
// maxImportBytes), CannotOpen or ReadFailed.
Outcome<std::vector<std::uint8_t>> readImportFile(const std::string& name);

}  // namespace formats
