#pragma once

// .d64 disk images made in the tests: files laid out as the drive lays them,
// a sector chain each, listed in a directory on track 18 from sector 1.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace d64_fixtures {

using Bytes = std::vector<std::uint8_t>;

struct ImageFile {
    std::string name;  // small letters, as the unshifted capitals they stand for
    Bytes bytes;
    std::uint8_t type = 0x82;  // a closed PRG
};

struct Image {
    int tracks = 35;
    bool errorBytes = false;
    Bytes bytes;
};

inline int sectorsOn(int track) { return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17; }

inline std::size_t sectorOffset(int track, int sector) {
    std::size_t index = 0;
    for (int earlier = 1; earlier < track; ++earlier) index += static_cast<std::size_t>(sectorsOn(earlier));
    return (index + static_cast<std::size_t>(sector)) * 256;
}

inline std::size_t sectorCount(int tracks) { return tracks == 35 ? 683 : 768; }

inline void link(Bytes& image, int track, int sector, int nextTrack, int nextSector) {
    image[sectorOffset(track, sector)] = static_cast<std::uint8_t>(nextTrack);
    image[sectorOffset(track, sector) + 1] = static_cast<std::uint8_t>(nextSector);
}

// The files one after another from the first track given (skipping the
// directory's), every sector of a track in turn; errors, where asked, are
// a byte of 1 (read well) per sector.
inline Image makeImage(const std::vector<ImageFile>& files, int tracks = 35, bool errorBytes = false,
                       int firstTrack = 1) {
    Image image{tracks, errorBytes, Bytes(sectorCount(tracks) * 256 + (errorBytes ? sectorCount(tracks) : 0), 0)};
    Bytes& bytes = image.bytes;
    int track = firstTrack;
    int sector = 0;
    const auto nextSector = [&] {
        if (++sector == sectorsOn(track)) {
            sector = 0;
            track = track == 17 ? 19 : track + 1;
        }
    };
    if (errorBytes) std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(sectorCount(tracks) * 256), bytes.end(), 1);
    bytes[sectorOffset(18, 0)] = 18;
    bytes[sectorOffset(18, 0) + 1] = 1;
    bytes[sectorOffset(18, 0) + 2] = 'A';
    link(bytes, 18, 1, 0, 255);
    for (std::size_t f = 0; f < files.size(); ++f) {
        const int directorySector = 1 + static_cast<int>(f / 8);
        if (f % 8 == 0 && f > 0) {
            link(bytes, 18, directorySector - 1, 18, directorySector);
            link(bytes, 18, directorySector, 0, 255);
        }
        const std::size_t entry = sectorOffset(18, directorySector) + (f % 8) * 32;
        bytes[entry + 2] = files[f].type;
        bytes[entry + 3] = static_cast<std::uint8_t>(track);
        bytes[entry + 4] = static_cast<std::uint8_t>(sector);
        for (std::size_t c = 0; c < 16; ++c) {
            const char letter = c < files[f].name.size() ? files[f].name[c] : '\xA0';
            bytes[entry + 5 + c] =
                static_cast<std::uint8_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 0x41 : letter);
        }
        const Bytes& data = files[f].bytes;
        for (std::size_t done = 0; done == 0 || done < data.size();) {
            const std::size_t here = std::min<std::size_t>(254, data.size() - done);
            const int thisTrack = track;
            const int thisSector = sector;
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), here,
                        bytes.begin() + static_cast<std::ptrdiff_t>(sectorOffset(track, sector) + 2));
            done += here;
            nextSector();
            if (done < data.size()) {
                link(bytes, thisTrack, thisSector, track, sector);
            } else {
                link(bytes, thisTrack, thisSector, 0, static_cast<int>(here + 1));
                break;
            }
        }
    }
    return image;
}

inline Bytes counting(std::size_t size, unsigned seed = 1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + seed);
    return bytes;
}

}  // namespace d64_fixtures
