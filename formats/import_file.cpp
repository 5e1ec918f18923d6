/*
 * Loads a whole file into memory and turns a failure into a Problem that carries the file's name.
 * The size asked first decides whether to read at all; the count actually read then decides the
 * result.
 */
#include "formats/import_file.h"

#include "formats/files.h"

namespace formats {

namespace {

Problem empty(const std::string& name) { return Problem{ProblemKind::Empty, "is empty", name}; }

}  // namespace

Outcome<std::vector<std::uint8_t>> readImportFile(const std::string& name) {
    const std::int64_t size = files::fileSize(name);
    if (size == files::missingFile) return Problem{ProblemKind::NoFile, "does not exist", name};
    if (size == files::folder) return Problem{ProblemKind::Folder, "is a folder, not a file", name};
    if (size == 0) return empty(name);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxImportBytes) {
        return Problem{ProblemKind::TooLarge, "is larger than 16 MiB, more than any font file holds", name};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const Outcome<std::size_t> read = files::readFileStart(name, bytes);
    if (!read.ok()) return read.problem();
    // The file may have shrunk since its size was asked; it counts as it is now.
    bytes.resize(read.value());
    // Catches a file emptied after its size was asked.
    if (bytes.empty()) return empty(name);
    return bytes;
}

}  // namespace formats
