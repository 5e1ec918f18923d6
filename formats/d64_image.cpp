#include "formats/d64_image.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

constexpr std::size_t sectorBytes = 256;
constexpr int sectorsOf35Tracks = 683;
constexpr int sectorsOf40Tracks = 768;
constexpr int directoryTrack = 18;
constexpr int entryBytes = 32;
constexpr int nameBytes = 16;
constexpr std::uint8_t namePadding = 0xA0;

struct Geometry {
    int tracks = 0;
    bool errorBytes = false;
};

Geometry geometryOf(std::size_t size) {
    for (const int sectors : {sectorsOf35Tracks, sectorsOf40Tracks}) {
        const auto plain = static_cast<std::size_t>(sectors) * sectorBytes;
        if (size == plain || size == plain + static_cast<std::size_t>(sectors)) {
            return {sectors == sectorsOf35Tracks ? 35 : 40, size != plain};
        }
    }
    return {};
}

int sectorsOn(int track) {
    if (track <= 17) return 21;
    if (track <= 24) return 19;
    if (track <= 30) return 18;
    return 17;
}

int sectorsBefore(int track) {
    int count = 0;
    for (int earlier = 1; earlier < track; ++earlier) count += sectorsOn(earlier);
    return count;
}

Problem damaged(std::string text) { return Problem{ProblemKind::BadContent, std::move(text), {}}; }

std::string place(int track, int sector) {
    return "track " + std::to_string(track) + " sector " + std::to_string(sector);
}

// The drive's own number for the error a sector's byte records (2 is its
// 20, READ ERROR, and so on); 0 and 1 mean the sector read well.
std::string driveError(std::uint8_t code) {
    if (code >= 2 && code <= 11) return "error " + std::to_string(code + 18);
    if (code == 15) return "error 74";
    return "error byte " + std::to_string(code);
}

// The sectors of one chain, each taken once: a link to a sector the disk
// lacks, back into the chain or onto a sector marked unreadable is damage,
// said of what the chain belongs to.
class SectorChain {
public:
    SectorChain(std::span<const std::uint8_t> image, Geometry geometry, std::string owner)
        : image_(image), geometry_(geometry), owner_(std::move(owner)), visited_(static_cast<std::size_t>(total())) {}

    // The sector's bytes, or the problem of reaching it.
    Outcome<std::span<const std::uint8_t>> take(int track, int sector) {
        if (track < 1 || track > geometry_.tracks || sector < 0 || sector >= sectorsOn(track)) {
            return damaged(owner_ + " links to " + place(track, sector) + ", which the disk does not have.");
        }
        const std::size_t index = static_cast<std::size_t>(sectorsBefore(track)) + static_cast<std::size_t>(sector);
        if (visited_[index]) return damaged(owner_ + " runs in a loop at " + place(track, sector) + ".");
        visited_[index] = true;
        if (geometry_.errorBytes) {
            const std::uint8_t error = image_[static_cast<std::size_t>(total()) * sectorBytes + index];
            if (error > 1) {
                return damaged(owner_ + ": " + place(track, sector) + " is marked unreadable in the image (" +
                               driveError(error) + ").");
            }
        }
        return image_.subspan(index * sectorBytes, sectorBytes);
    }

private:
    int total() const { return geometry_.tracks == 35 ? sectorsOf35Tracks : sectorsOf40Tracks; }

    std::span<const std::uint8_t> image_;
    Geometry geometry_;
    std::string owner_;
    std::vector<bool> visited_;
};

Outcome<Geometry> checkedGeometry(std::span<const std::uint8_t> image) {
    const Geometry geometry = geometryOf(image.size());
    if (geometry.tracks != 0) return geometry;
    return damaged("The disk image is " + std::to_string(image.size()) +
                   " bytes; a .d64 image is 174848 (35 tracks), 175531 (with error bytes), 196608 (40 tracks) or "
                   "197376.");
}

// PETSCII as the usual tools show it on a PC: the unshifted capitals as
// small letters, the shifted ones as capitals, other bytes as #xx.
std::string shownName(std::span<const std::uint8_t> bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    for (const std::uint8_t byte : bytes) {
        if (byte == namePadding) break;
        if (byte >= 0x41 && byte <= 0x5A) {
            name += static_cast<char>(byte - 0x41 + 'a');
        } else if ((byte >= 0xC1 && byte <= 0xDA) || (byte >= 0x61 && byte <= 0x7A)) {
            name += static_cast<char>((byte & 0x1F) - 1 + 'A');
        } else if (byte >= 0x20 && byte <= 0x5F && byte != '#') {
            name += static_cast<char>(byte);
        } else {
            name += {'#', hex[byte >> 4], hex[byte & 0xF]};
        }
    }
    return name;
}

// The entry's file, unless the entry is scratched, holds no data (DEL, an
// entry without sectors) or names no type the drive has.
bool addEntry(std::span<const std::uint8_t> entry, std::vector<DiskFile>& files) {
    static constexpr std::array<const char*, 5> types{"del", "seq", "prg", "usr", "rel"};
    const int type = entry[2] & 0x0F;
    if (entry[2] == 0 || type == 0 || type >= static_cast<int>(types.size()) || entry[3] == 0) return false;
    files.push_back(
        {shownName(entry.subspan(5, nameBytes)), types[static_cast<std::size_t>(type)], entry[3], entry[4]});
    return true;
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isD64Size(std::size_t size) { return geometryOf(size).tracks != 0; }

Outcome<std::vector<DiskFile>> readD64Directory(std::span<const std::uint8_t> image) {
    const Outcome<Geometry> geometry = checkedGeometry(image);
    if (!geometry.ok()) return geometry.problem();
    SectorChain chain(image, geometry.value(), "The disk image's directory");
    std::vector<DiskFile> files;
    // The drive reads the directory from sector 1 of its track, whatever
    // the BAM's link says.
    int track = directoryTrack;
    int sector = 1;
    while (track != 0) {
        Outcome<std::span<const std::uint8_t>> bytes = chain.take(track, sector);
        if (!bytes.ok()) return bytes.problem();
        const std::span<const std::uint8_t> read = bytes.value();
        for (std::size_t entry = 0; entry < sectorBytes; entry += entryBytes)
            addEntry(read.subspan(entry, entryBytes), files);
        track = read[0];
        sector = read[1];
    }
    return files;
}

Outcome<std::vector<std::uint8_t>> readD64File(std::span<const std::uint8_t> image, const DiskFile& file) {
    const Outcome<Geometry> geometry = checkedGeometry(image);
    if (!geometry.ok()) return geometry.problem();
    SectorChain chain(image, geometry.value(), "The file \"" + file.name + "\" of the disk image");
    std::vector<std::uint8_t> bytes;
    int track = file.track;
    int sector = file.sector;
    while (track != 0) {
        Outcome<std::span<const std::uint8_t>> taken = chain.take(track, sector);
        if (!taken.ok()) return taken.problem();
        const std::span<const std::uint8_t> read = taken.value();
        track = read[0];
        sector = read[1];
        // The last sector's second byte is the place of its last byte.
        const std::size_t end = track != 0 ? sectorBytes : std::max<std::size_t>(read[1] + std::size_t{1}, 2);
        bytes.insert(bytes.end(), read.begin() + 2, read.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return bytes;
}

const DiskFile* d64FileNamed(const std::vector<DiskFile>& files, std::string_view name) {
    const auto found = std::find_if(files.begin(), files.end(), [name](const DiskFile& file) {
        return std::equal(file.name.begin(), file.name.end(), name.begin(), name.end(),
                          [](char a, char b) { return lowered(a) == lowered(b); });
    });
    return found == files.end() ? nullptr : &*found;
}

}  // namespace formats
