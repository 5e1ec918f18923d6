// GNU Unifont's .hex: one glyph a line, its code in hex, ':', and its rows
// in hex. Unifont's own glyphs are 16 rows high (32 digits for 8 x 16, 64
// for 16 x 16); 8 x 8 glyphs are 16 digits, one byte a row.

#include <array>

#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/text_fonts.h"

namespace {

constexpr std::size_t digitsOf8x8 = 2 * glyphBytes;
constexpr std::uint32_t highestUnicode = 0x10FFFF;

// The digits are a view of the line they were parsed from, so a HexLine must not outlive that
// text.
struct HexLine {
    std::uint32_t code = 0;
    std::string_view digits;
};

std::string lineNamed(std::size_t index) { return "Line " + std::to_string(index + 1); }

// "8 x 16" for the digits of a 16-row glyph, as Unifont's widths give them.
std::string sizeOfDigits(std::size_t digits) { return std::to_string(digits / 4) + " x 16"; }

// Sixteen rows of w pixels take 4 * w digits, so the sizes let through are 32, 64, 96 and 128
// digits, for widths of 8, 16, 24 and 32. That is also why sizeOfDigits divides by 4.
bool isUnifontSize(std::size_t digits) { return digits % 32 == 0 && digits >= 32 && digits <= 128; }

// The line's code and digits, or what is wrong with it.
formats::Outcome<HexLine> parseLine(std::string_view line, std::size_t index) {
    // Intel HEX records, as ROM images are kept, share the ending .hex.
    if (line.starts_with(':')) return readError("The file is an Intel HEX file of memory, not a Unifont .hex font.");
    const std::size_t colon = line.find(':');
    // A line without a colon is treated as one whose code cannot be read, so both get the same
    // message.
    const std::optional<std::uint32_t> code =
        colon == std::string_view::npos ? std::nullopt : hexValue(line.substr(0, colon));
    if (!code || *code > highestUnicode) return readError(lineNamed(index) + " is not a hex code, ':' and hex digits.");
    const std::string_view digits = line.substr(colon + 1);
    if (digits.empty()) return readError(lineNamed(index) + " has no hex digits after its code.");
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return readError(lineNamed(index) + " has a character that is not a hex digit.");
    }
    if (digits.size() % 2 != 0) {
        return readError(lineNamed(index) + " has " + std::to_string(digits.size()) +
                         " hex digits, an odd number, which make no whole rows.");
    }
    // A known size passes here even if it cannot be imported: 32 digits are accepted and later
    // counted as skipped by readUnifontHex, while 18 digits fit no size and fail the file.
    if (digits.size() != digitsOf8x8 && !isUnifontSize(digits.size())) {
        return readError(lineNamed(index) + " has " + std::to_string(digits.size()) +
                         " hex digits; an 8 x 8 glyph has 16.");
    }
    return HexLine{*code, digits};
}

// Of a character known to be a hex digit.
std::uint8_t digitValue(char c) {
    if (c <= '9') return static_cast<std::uint8_t>(c - '0');
    // Setting bit 0x20 turns an upper case letter into its lower case one: 'B' is 0x42, becomes
    // 0x62, and gives 11.
    return static_cast<std::uint8_t>((c | 0x20) - 'a' + 10);
}

// Needs a line of exactly digitsOf8x8 digits, which the caller has checked; a shorter one would be
// read past its end.
void placeHexGlyph(CodedGlyphs& glyphs, const HexLine& line) {
    std::array<std::uint8_t, glyphBytes> rows{};
    for (std::size_t row = 0; row < glyphBytes; ++row) {
        // The first digit of a pair is the high half of the byte: row 1 takes digits 2 and 3, and
        // "3C" becomes 3 << 4 | 12, which is 0x3C.
        rows[row] =
            static_cast<std::uint8_t>(digitValue(line.digits[2 * row]) << 4 | digitValue(line.digits[2 * row + 1]));
    }
    placeGlyph(glyphs, line.code, rows);
}

// Counts of well-formed glyphs that were left out, by reason. firstOtherDigits has a meaning only
// while otherSize is above 0.
struct Skipped {
    std::size_t otherSize = 0;
    std::size_t firstOtherDigits = 0;
    std::size_t pastCode255 = 0;
};

std::vector<std::string> skippedNotes(const Skipped& skipped) {
    std::vector<std::string> notes;
    if (skipped.otherSize > 0) {
        notes.push_back(countOf(skipped.otherSize, "glyph", "glyphs") + " of another size than 8 x 8 (such as " +
                        sizeOfDigits(skipped.firstOtherDigits) + ") " + skippedVerb(skipped.otherSize));
    }
    if (skipped.pastCode255 > 0) {
        notes.push_back(countOf(skipped.pastCode255, "glyph", "glyphs") + " with a code over 255 " +
                        skippedVerb(skipped.pastCode255));
    }
    return notes;
}

}  // namespace

// A malformed line fails the whole file, while a well-formed glyph that does not fit is only
// counted and told in the notes. The size is tested before the code, so a 16 x 16 glyph with a
// code over 255 counts once, as one of another size.
formats::Outcome<GlyphsRead> readUnifontHex(std::span<const std::uint8_t> bytes) {
    CodedGlyphs glyphs;
    Skipped skipped;
    const std::vector<std::string_view> lines = textLines(bytes);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].empty()) continue;
        formats::Outcome<HexLine> line = parseLine(lines[index], index);
        if (!line.ok()) return line.problem();
        if (line.value().digits.size() != digitsOf8x8) {
            // The count is compared before it grows, so only the first such glyph sets the size
            // that the messages give as an example.
            if (skipped.otherSize++ == 0) skipped.firstOtherDigits = line.value().digits.size();
        } else if (line.value().code >= maxGlyphs) {
            ++skipped.pastCode255;
        } else {
            placeHexGlyph(glyphs, line.value());
        }
    }
    // A highest below 0 is taken to mean that no glyph was placed. The size is blamed first, so
    // the next message is left for files whose 8 x 8 glyphs all have codes out of range, or that
    // have no glyph lines.
    if (glyphs.highest < 0 && skipped.otherSize > 0) {
        return readError("The font's glyphs are " + sizeOfDigits(skipped.firstOtherDigits) + " pixels (" +
                         std::to_string(skipped.firstOtherDigits) +
                         " hex digits); only 8 x 8 glyphs (16 digits) import.");
    }
    if (glyphs.highest < 0) return readError("The file has no glyph with a code from 0 to 255.");
    GlyphsRead read = glyphsByCode(glyphs);
    for (std::string& note : skippedNotes(skipped)) read.notes.push_back(std::move(note));
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writeUnifontHex(const ExportInput& input) {
    // An empty text stands for input without a problem; anything else is returned before output is
    // built.
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::string text;
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        // Codes count up from firstCode: with 65, the first line has the code 41 in hex and the
        // second 42. Two digits for each of the 8 rows give the 16 digits that readUnifontHex
        // imports.
        text += hexText(static_cast<std::size_t>(input.firstCode) + i, 4) + ":";
        for (std::size_t row = 0; row < glyphBytes; ++row) text += hexText(input.glyphs[i * glyphBytes + row], 2);
        text += '\n';
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// The first line that holds anything is a code, ':' and hex digits only.
bool isHexFont(std::span<const std::uint8_t> bytes) {
    // Only the first line with content is looked at, and its number of digits is not judged, so a
    // font with a bad line is still accepted here and gets the exact message from readUnifontHex.
    if (!isPlainText(bytes)) return false;
    const std::string_view text = textOf(bytes);
    std::size_t at = 0;
    std::optional<std::string_view> line = nextLine(text, at);
    while (line && line->empty()) line = nextLine(text, at);
    if (!line) return false;
    const std::size_t colon = line->find(':');
    // A colon at 0 would be an Intel HEX record, and a code has at most six digits, as in 10FFFF.
    // The last test refuses a line that ends at its colon.
    if (colon == std::string_view::npos || colon == 0 || colon > 6 || colon + 1 == line->size()) return false;
    return hexValue(line->substr(0, colon)).has_value() &&
           line->find_first_not_of("0123456789abcdefABCDEF", colon + 1) == std::string_view::npos;
}

constexpr std::array<std::string_view, 1> hexPatterns{"*.hex"};
constexpr std::array<std::string_view, 1> hexAliases{"unifont"};

}  // namespace

// A const at namespace scope has internal linkage by default; extern makes this one visible to
// other source files.
extern const FileFormat unifontHexFormat{
    .name = "hex",
    .aliases = hexAliases,
    .label = "Unifont hex",
    .family = "Unifont hex",
    .patterns = hexPatterns,
    .exportPatterns = hexPatterns,
    .accepts = isHexFont,
    .read = readUnifontHex,
    .write = writeUnifontHex,
};
