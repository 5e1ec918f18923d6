#pragma once

// The files of a C64 disk image (.d64: the 1541's 35 or 40 tracks of
// 256-byte sectors, with or without a byte per sector for its read error),
// read through its directory on track 18 and each file's chain of sectors.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/outcome.h"

namespace formats {

struct DiskFile {
    std::string name;  // shown as the usual tools show PETSCII: capitals as small letters
    std::string type;  // "prg", "seq", "usr", "rel"
    int track = 0;     // where its chain of sectors starts
    int sector = 0;
};

// Whether the size is one of a .d64 image's: 35 or 40 tracks, with or
// without the error bytes.
bool isD64Size(std::size_t size);

// The files the directory lists, in its order (scratched entries left out);
// else a BadContent problem naming what is damaged.
Outcome<std::vector<DiskFile>> readD64Directory(std::span<const std::uint8_t> image);

// The bytes of the file, a PRG's load address first, from its chain of
// sectors; else a BadContent problem naming the damage.
Outcome<std::vector<std::uint8_t>> readD64File(std::span<const std::uint8_t> image, const DiskFile& file);

// The file of the directory whose name is this one, letters of either case
// alike; nullptr for none.
const DiskFile* d64FileNamed(const std::vector<DiskFile>& files, std::string_view name);

}  // namespace formats
