// BBC Micro soft fonts: VDU 23 defines a character, 23, its code, then its
// 8 rows top first, bit 7 the leftmost pixel. The file is the byte stream
// the VDU drivers take, as a program writes it with BPUT# or *SPOOL records.

#include <array>

#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/machine_fonts.h"

namespace {

constexpr std::uint8_t vdu23 = 23;
constexpr std::size_t sequenceBytes = 2 + glyphBytes;

}  // namespace

formats::Outcome<GlyphsRead> readBbcSoftFont(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return readError("The file holds no VDU 23 sequence.");
    if (bytes.size() % sequenceBytes != 0) {
        return readError("The file's " + std::to_string(bytes.size()) +
                         " bytes are no whole number of VDU 23 sequences of 10 bytes.");
    }
    CodedGlyphs glyphs;
    for (std::size_t at = 0; at < bytes.size(); at += sequenceBytes) {
        if (bytes[at] != vdu23) {
            return readError("The sequence at byte " + std::to_string(at) + " starts with " +
                             std::to_string(bytes[at]) + ", not VDU 23.");
        }
        placeGlyph(glyphs, bytes[at + 1], bytes.subspan(at + 2).first<glyphBytes>());
    }
    return glyphsByCode(glyphs);
}

formats::Outcome<std::vector<std::uint8_t>> writeBbcSoftFont(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(glyphCount(input) * sequenceBytes);
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        bytes.push_back(vdu23);
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::size_t>(input.firstCode) + i));
        const auto rows = input.glyphs.subspan(i * glyphBytes, glyphBytes);
        bytes.insert(bytes.end(), rows.begin(), rows.end());
    }
    return bytes;
}

namespace {

// Whole sequences, each led by 23: no text has that byte, and a raw font
// would need it at every tenth byte.
bool isVdu23Stream(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() % sequenceBytes != 0) return false;
    for (std::size_t at = 0; at < bytes.size(); at += sequenceBytes) {
        if (bytes[at] != vdu23) return false;
    }
    return true;
}

constexpr std::array<std::string_view, 1> bbcPatterns{"*.bbc"};
constexpr std::array<std::string_view, 1> bbcAliases{"vdu23"};

}  // namespace

extern const FileFormat bbcSoftFontFormat{
    .name = "bbc",
    .aliases = bbcAliases,
    .label = "BBC Micro soft font",
    .family = "BBC Micro soft font",
    .patterns = bbcPatterns,
    .exportPatterns = bbcPatterns,
    .accepts = isVdu23Stream,
    .read = readBbcSoftFont,
    .write = writeBbcSoftFont,
};
