#include "formats/psf.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/gzip.h"

namespace {

constexpr std::array<std::uint8_t, 2> psf1Magic{0x36, 0x04};
constexpr std::array<std::uint8_t, 4> psf2Magic{0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t psf1HeaderBytes = 4;
constexpr std::size_t psf2HeaderBytes = 32;
constexpr std::uint8_t psf1Mode512 = 0x01;
// More than any real console font with its Unicode table needs.
constexpr std::size_t unpackedLimit = 4 * 1024 * 1024;

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void appendLittleEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string sizeMessage(std::uint64_t width, std::uint64_t height) {
    return "The font's glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; only 8 x 8 glyphs import.";
}

// The first 256 glyphs of a font whose glyph data starts at offset, once the
// data is known to be there.
ReadResult glyphsAt(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t count) {
    if (count == 0) return readError("The font holds no glyphs.");
    if (offset + count * glyphBytes > bytes.size()) {
        return readError("The font says it holds " + std::to_string(count) + " glyphs, but the file ends before.");
    }
    std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, maxGlyphs)) * glyphBytes;
    auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    ReadResult result;
    result.glyphs.assign(first, first + static_cast<std::ptrdiff_t>(taken));
    return result;
}

ReadResult readPsf1(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < psf1HeaderBytes) return readError("The PSF header is cut short.");
    std::uint8_t charSize = bytes[3];
    if (charSize != glyphBytes) return readError(sizeMessage(8, charSize));
    std::uint64_t count = (bytes[2] & psf1Mode512) != 0 ? 512 : 256;
    return glyphsAt(bytes, psf1HeaderBytes, count);
}

ReadResult readPsf2(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < psf2HeaderBytes) return readError("The PSF header is cut short.");
    std::uint64_t headerSize = littleEndian32(bytes, 8);
    std::uint64_t count = littleEndian32(bytes, 16);
    std::uint64_t charSize = littleEndian32(bytes, 20);
    std::uint64_t height = littleEndian32(bytes, 24);
    std::uint64_t width = littleEndian32(bytes, 28);
    if (headerSize < psf2HeaderBytes || headerSize > bytes.size()) {
        return readError("The PSF header says it is " + std::to_string(headerSize) + " bytes long, which cannot be.");
    }
    if (width != 8 || height != 8) return readError(sizeMessage(width, height));
    if (charSize != glyphBytes)
        return readError("The font's glyphs take " + std::to_string(charSize) + " bytes, not 8.");
    return glyphsAt(bytes, headerSize, count);
}

std::vector<std::uint8_t> glyphsAtTheirCodes(const ExportInput& input) {
    std::vector<std::uint8_t> glyphs(maxGlyphs * glyphBytes, 0);
    std::copy(input.glyphs.begin(), input.glyphs.end(),
              glyphs.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(input.firstCode) * glyphBytes));
    return glyphs;
}

}  // namespace

bool hasPsf1Signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= psf1Magic.size() && std::equal(psf1Magic.begin(), psf1Magic.end(), bytes.begin());
}

bool hasPsf2Signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= psf2Magic.size() && std::equal(psf2Magic.begin(), psf2Magic.end(), bytes.begin());
}

ReadResult readPsf(std::span<const std::uint8_t> bytes) {
    if (hasGzipSignature(bytes)) {
        Unpacked unpacked = gunzip(bytes, unpackedLimit);
        if (!unpacked.ok()) return readError(unpacked.error);
        if (hasGzipSignature(unpacked.bytes)) return readError("The file is packed twice.");
        return readPsf(unpacked.bytes);
    }
    if (hasPsf1Signature(bytes)) return readPsf1(bytes);
    if (hasPsf2Signature(bytes)) return readPsf2(bytes);
    return readError("The file is not a PSF console font.");
}

WriteResult writePsf1(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    WriteResult result;
    result.bytes = {psf1Magic[0], psf1Magic[1], 0, static_cast<std::uint8_t>(glyphBytes)};
    std::vector<std::uint8_t> glyphs = glyphsAtTheirCodes(input);
    result.bytes.insert(result.bytes.end(), glyphs.begin(), glyphs.end());
    return result;
}

WriteResult writePsf2(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    WriteResult result;
    result.bytes.assign(psf2Magic.begin(), psf2Magic.end());
    for (std::uint32_t field : {0U, static_cast<std::uint32_t>(psf2HeaderBytes), 0U, 256U, 8U, 8U, 8U}) {
        appendLittleEndian32(result.bytes, field);
    }
    std::vector<std::uint8_t> glyphs = glyphsAtTheirCodes(input);
    result.bytes.insert(result.bytes.end(), glyphs.begin(), glyphs.end());
    return result;
}
