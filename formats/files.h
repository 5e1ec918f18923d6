#pragma once

// File access for the file commands: whole reads and writes within one
// call, so that no file stays open between events.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/outcome.h"

namespace files {

constexpr std::int64_t missingFile = -1;
constexpr std::int64_t folder = -2;

// The size in bytes; missingFile for a name that names nothing (or an empty
// name), folder for a directory. Symbolic links are followed.
std::int64_t fileSize(const std::string& name);

// Reads up to into.size() bytes from the start of the file; the value is
// how many arrived before the end of the file (CannotOpen, ReadFailed).
// Never reads more than asked.
formats::Outcome<std::size_t> readFileStart(const std::string& name, std::span<std::uint8_t> into);

// Whether a save first removes what killed saves left in the folder.
enum class Leftovers { Remove, Keep };

// Replaces the file's content with the bytes (CannotCreate, WriteFailed,
// the text telling the system's error and what the name holds now); symbolic links are followed,
// and a loop of them cannot be written. A link in a sticky folder that
// anyone may write (/tmp), the name's own or a folder's on the way to it,
// is followed only where the kernel's protected links rule would follow it: where the link is the user's or the folder
// owner's; another user's is refused (CannotCreate with refusedLink). A
// regular file (or a new one) is written to an unnamed file in the same
// folder that replaces the old file only once every byte is written and
// flushed, so a failed or killed save leaves the old file as it was; a new
// file is linked under its name at once, a replacing one is given a short
// temporary name first, which a kill at that moment leaves behind (see
// removeLeftovers in save_parts.h; the folder is marked first, so that a
// start of either program removes it too, see save_marks.h). The new file keeps the old one's owner,
// group and mode. A file that the user may not write is refused even where
// its folder is writable. A file with other links, one whose folder the
// user may not write and one whose owner the new file could not keep is
// written in place: the old bytes that the write covers are kept in memory
// (no more than the new content) and those it cuts off in an unnamed
// temporary file, so a failed write puts the old file back whole. Any other
// kind of file (a device, say) is written directly. A save removes the
// leftovers of killed saves in the folder first, unless told to keep them
// by a caller that writes many files into one folder and removes them once
// (saveFilesIntoFolder).
formats::Outcome<void> saveWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                     Leftovers leftovers = Leftovers::Remove);

// One file of a batch: its name within the batch's folder and its content.
struct FolderOutput {
    std::string base;
    std::span<const std::uint8_t> bytes;
};

// Saves many files into one folder with every promise of saveWholeFile,
// each file on its own: a failed one keeps its old file and the others go
// on. The new contents are written to unnamed files first and flushed
// together, then named (a name that held nothing is linked to its file at
// once, an old file is replaced by a rename), and the folder is synced once
// for each group of files open together, so that after the call every new
// name and its content last. A file that needs more than a plain replace (a
// link, other names, an owner that cannot be kept, a closed folder) is saved
// alone. The results are in the outputs' order. The files are written on a
// few threads; outputs of one name leave one of their contents, whole.
// Each problem's file is the output's name in the folder.
std::vector<formats::Outcome<void>> saveFilesIntoFolder(const std::string& folder,
                                                        std::span<const FolderOutput> outputs);

}  // namespace files
