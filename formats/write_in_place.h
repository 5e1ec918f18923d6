#pragma once

// The write over an old file itself (a file with other names, one in a
// folder the user may not write, one whose owner a new file could not
// keep): its other names, owner and folder stay as they are.

#include <sys/stat.h>

#include <cstdint>
#include <span>

#include "formats/save_parts.h"

namespace files::parts {

// Writes the bytes over the old file, open for reading and writing in fd.
// What the write covers of the old file is kept in memory first, which is
// no more than the new content, and what it cuts off in an unnamed file
// beside the old one (else in the folder for temporary files), holes left
// out; a failed write puts it all back, so the old file stays whole. Where
// the old bytes cannot be kept nothing is written; where they cannot be put
// back the step says so (Leaves::OldFileChanged).
SaveStep writeInPlace(int fd, int folder, const struct stat& old, std::span<const std::uint8_t> bytes);

}  // namespace files::parts
