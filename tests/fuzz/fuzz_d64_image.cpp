#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/d64_image.h"

namespace {

constexpr std::size_t sectorBytes = 256;
constexpr std::size_t directoryTrackStart = 357 * sectorBytes;  // track 18, sector 0
constexpr std::size_t directoryTrackBytes = 19 * sectorBytes;

void checkProblem(const formats::Problem& problem) {
    if (problem.kind != formats::ProblemKind::BadContent || problem.text.empty()) std::abort();
}

// Every file the directory lists, each within what the disk can hold.
void readAll(const std::vector<std::uint8_t>& image) {
    const formats::Outcome<std::vector<formats::DiskFile>> directory = formats::readD64Directory(image);
    if (!directory.ok()) {
        checkProblem(directory.problem());
        return;
    }
    if (directory.value().size() > 768 * 8) std::abort();
    for (const formats::DiskFile& file : directory.value()) {
        const formats::Outcome<std::vector<std::uint8_t>> bytes = formats::readD64File(image, file);
        if (!bytes.ok()) {
            checkProblem(bytes.problem());
        } else if (bytes.value().size() > 768 * 254) {
            std::abort();
        }
    }
}

}  // namespace

// The input as an image of its own, and laid into a blank image whose
// geometry its first byte chooses: its next bytes are the directory's track,
// the rest the disk's first sectors and, last, the error bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAll(std::vector<std::uint8_t>(data, data + size));
    if (size == 0) return 0;
    static constexpr std::size_t sizes[] = {174848, 175531, 196608, 197376};
    std::vector<std::uint8_t> image(sizes[data[0] % 4], 0);
    const std::uint8_t* rest = data + 1;
    std::size_t left = size - 1;
    const std::size_t directory = std::min(left, directoryTrackBytes);
    std::copy_n(rest, directory, image.begin() + directoryTrackStart);
    rest += directory;
    left -= directory;
    const std::size_t start = std::min(left, directoryTrackStart);
    std::copy_n(rest, start, image.begin());
    rest += start;
    left -= start;
    const std::size_t sectors = image.size() < sizes[2] ? 683 : 768;
    const std::size_t errors = std::min(left, image.size() - sectors * sectorBytes);
    std::copy_n(rest, errors, image.end() - static_cast<std::ptrdiff_t>(errors));
    readAll(image);
    return 0;
}
