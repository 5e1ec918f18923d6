// BASIC listings of DATA lines, as users type glyphs into a BASIC of any
// machine: "10 DATA 24,60,126,255,...", one glyph a line.

#include <algorithm>
#include <array>

#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/source_code.h"
#include "formats/text_fonts.h"

namespace {

constexpr int firstLineNumber = 10;
constexpr int lineNumberStep = 10;

// Plain comparisons, unlike the cctype functions, depend on no locale and accept negative char
// values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "10 DATA 1" gives "DATA 1". The result is empty both for a line without a number and for a
// number with nothing after it.
std::string_view afterLineNumber(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || !isDigit(line[start])) return {};
    std::size_t i = start;
    while (i < line.size() && isDigit(line[i])) ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.substr(i);
}

bool isNumberedLine(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    // The digit is tested here again because an empty result of afterLineNumber does not tell a
    // bare number from a missing one.
    if (start == std::string_view::npos || !isDigit(line[start])) return false;
    const std::string_view rest = afterLineNumber(line);
    // A bare number passes, and so do ' and ?, the short forms of REM and PRINT in many BASICs.
    // "10,20" fails, as a comma follows the number.
    return rest.empty() || isLetter(rest[0]) || rest[0] == '\'' || rest[0] == '?';
}

bool isDataLine(std::string_view line) {
    // Five characters are enough: four for the keyword and one to see whether the word goes on.
    const std::string_view rest = afterLineNumber(line).substr(0, 5);
    if (rest.size() < 4) return false;
    const bool data =
        std::equal(rest.begin(), rest.begin() + 4, "data", [](char c, char lower) { return (c | 0x20) == lower; });
    // "10 DATA1,2" is a data line, since BASIC needs no space there; "10 DATABASE" is not.
    return data && (rest.size() == 4 || !isLetter(rest[4]));
}

bool hasDataLine(std::span<const std::uint8_t> bytes) {
    const std::vector<std::string_view> lines = textLines(bytes);
    return std::any_of(lines.begin(), lines.end(), isDataLine);
}

}  // namespace

formats::Outcome<GlyphsRead> readBasicListing(std::span<const std::uint8_t> bytes) {
    // One DATA line is enough here, whereas isBasicListing wants a number on every line that is
    // not blank. A listing that is not recognised by itself can thus still be read when this
    // format is asked for.
    if (!hasDataLine(bytes)) return readError("The file is no BASIC listing: no numbered line holds DATA.");
    // Without a byte order mark, which would hide the first line's number.
    return readSource(bytes.subspan(bytes.size() - textOf(bytes).size()));
}

formats::Outcome<std::vector<std::uint8_t>> writeBasicListing(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::string text;
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        // The lines are numbered 10, 20, 30 and so on; the glyph's code is not written, so only
        // the order of the lines tells the glyphs apart.
        text += std::to_string(firstLineNumber + lineNumberStep * static_cast<int>(i)) + " DATA ";
        for (std::size_t row = 0; row < glyphBytes; ++row) {
            if (row > 0) text += ',';
            text += std::to_string(input.glyphs[i * glyphBytes + row]);
        }
        text += '\n';
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// Text whose every line that holds anything starts with a line number and a
// keyword, and some line is DATA: a listing, whatever the file is named.
bool isBasicListing(std::span<const std::uint8_t> bytes) {
    // Tested first, so that binary data is turned down before it is split into lines.
    if (!isPlainText(bytes)) return false;
    const std::vector<std::string_view> lines = textLines(bytes);
    const bool numbered = std::all_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.find_first_not_of(" \t") == std::string_view::npos || isNumberedLine(line);
    });
    // The second test also turns down an empty file, for which the first holds trivially.
    return numbered && std::any_of(lines.begin(), lines.end(), isDataLine);
}

constexpr std::array<std::string_view, 1> basicPatterns{"*.bas"};
constexpr std::array<std::string_view, 1> basicAliases{"bas"};

}  // namespace

extern const FileFormat basicListingFormat{
    .name = "basic",
    .aliases = basicAliases,
    .label = "BASIC DATA listing",
    .family = "BASIC DATA listing",
    .patterns = basicPatterns,
    .exportPatterns = basicPatterns,
    .accepts = isBasicListing,
    .read = readBasicListing,
    .write = writeBasicListing,
};
