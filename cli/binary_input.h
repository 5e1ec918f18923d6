#pragma once

// The binaries find and rip look into: any file up to 16 MiB, or the files of
// a .d64 disk image read through its directory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"

struct Binary {
    std::string file;  // the file's name in the disk image, empty for the input itself
    std::vector<std::uint8_t> bytes;
};

// The input named (standard input for "-"): the file itself; in a disk image
// (a name ending .d64, or any input with fileInImage) the file named, or
// with fileInImage empty every file the directory lists (one that cannot be
// read is reported and left out). What refuses the input is reported, with
// failure set to the exit status it calls for.
std::optional<std::vector<Binary>> readBinaries(const std::string& input, const std::string& fileInImage,
                                                ExitStatus& failure);

// Whether the input is read as a disk image.
bool isDiskImage(const std::string& input, const std::string& fileInImage);
