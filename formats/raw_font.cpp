// The raw font file: the row bytes of consecutive glyphs, 8 a glyph, with
// nothing before or after them; what a name or content tells of no other
// format is read as this.

#include <algorithm>
#include <array>
#include <string>

#include "formats/file_format.h"

namespace {

constexpr std::array<std::string_view, 5> rawPatterns{"*.fnt", "*.bin", "*.raw", "*.rom", "*.chr"};

// The first 256 glyphs; a short last glyph is filled with empty rows. A
// longer file (an 8 x 16 font, a ROM) is no set of 8 x 8 glyphs alone, and
// the user is told what was left.
formats::Outcome<GlyphsRead> readRawFont(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> taken = bytes.first(std::min(bytes.size(), maxGlyphs * glyphBytes));
    GlyphsRead read{{taken.begin(), taken.end()}};
    read.glyphs.resize((taken.size() + glyphBytes - 1) / glyphBytes * glyphBytes, 0);
    if (const std::size_t left = bytes.size() - taken.size(); left > 0) {
        read.notes.push_back("The file holds " + std::to_string(bytes.size()) + " bytes: its first " +
                             std::to_string(maxGlyphs) + " glyphs came in and the " + std::to_string(left) +
                             (left == 1 ? " byte after them was left." : " bytes after them were left."));
    }
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writeRawFont(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    return std::vector<std::uint8_t>(input.glyphs.begin(), input.glyphs.end());
}

}  // namespace

extern const FileFormat rawFontFormat{
    .name = "raw",
    .patterns = rawPatterns,
    .exportPatterns = rawPatterns,
    .read = readRawFont,
    .write = writeRawFont,
};
