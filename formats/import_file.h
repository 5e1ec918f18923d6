#pragma once

// The whole content of a file to import, read carefully: its size is looked
// at first, so that a folder, a missing or empty file and one too large for
// any font are refused before a byte is read.

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// More than the largest font file a user imports (a BDF of all 65,536 glyphs
// of Unicode's first plane at 8 x 8 is about 7 MiB), little enough to read
// at once.
constexpr std::int64_t maxImportBytes = std::int64_t{16} * 1024 * 1024;

enum class ImportRead {
    Read,
    NoFile,      // nothing has the name
    Folder,      // the name is a folder's
    Empty,       // 0 bytes
    TooLarge,    // more than maxImportBytes
    CannotOpen,  // there, but it cannot be opened
    ReadFailed,  // opened, but the read failed halfway
};

struct ImportFile {
    ImportRead status = ImportRead::Read;
    std::vector<std::uint8_t> bytes;
};

ImportFile readImportFile(const std::string& name);

}  // namespace formats
