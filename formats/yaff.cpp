// yaff: a text font of properties ("name: value" at the start of a line)
// and glyphs, each one or more labels ("0x41:", "u+0041:", "'A':") at the
// start of lines, then its rows indented, '.' paper and '@' ink ("-" alone
// for an empty glyph), then its own properties indented. '#' at the start
// of a line is a comment.

#include <algorithm>
#include <array>

#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/text_fonts.h"

namespace {

constexpr char ink = '@';
constexpr char paper = '.';
constexpr std::string_view indent = "    ";

enum class LabelKind : std::int32_t { Code = 0, Character = 1, Tag = 2 };

// Being a label and having a usable number are separate: one without a value still opens a glyph,
// but codesOf passes it over.
struct Label {
    LabelKind kind = LabelKind::Tag;
    std::optional<std::uint32_t> value;  // nullopt: no number the reader takes
};

// The views point into the text of the file, whose bytes must outlive the glyph. There is at least
// one label, since takeUnindented adds one as it makes the glyph; later code calls front() on that
// ground.
struct YaffGlyph {
    std::vector<std::string_view> labels;
    std::vector<std::string_view> rows;
    bool ownProperties = false;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// At most 8 digits are taken, so the largest decimal value, 99999999, fits 32 bits without a check
// for overflow. "101" in base 8 goes 1, 8, 65.
std::optional<std::uint32_t> numberOf(std::string_view text, std::uint32_t base) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    if (base == 16) return hexValue(text);
    std::uint32_t value = 0;
    for (char c : text) {
        if (!isDigit(c) || static_cast<std::uint32_t>(c - '0') >= base) return std::nullopt;
        value = value * base + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// The one code point of a quoted character in UTF-8, else nullopt (a
// string of several characters, or bytes that are not UTF-8).
std::optional<std::uint32_t> characterOf(std::string_view quoted) {
    // The opening quote was seen by labelOf. Two quotes and one byte are the least, which makes
    // text[0] below valid.
    if (quoted.size() < 3 || quoted.back() != '\'') return std::nullopt;
    const std::string_view text = quoted.substr(1, quoted.size() - 2);
    const auto lead = static_cast<std::uint8_t>(text[0]);
    // The lead byte tells the length of the sequence; 0 stands for 0x80 to 0xBF, which can only
    // continue one.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) return std::nullopt;
    // Keeps the lead byte's payload bits, and each later byte adds six. For C3 A9, 0xC3 & 0x1F is
    // 3, and (3 << 6) | 0x29 is 233, U+00E9.
    std::uint32_t value = length == 1 ? lead : lead & (0xFFU >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3FU);
    }
    return value;
}

// nullopt means the text is no label at all, unlike a Label without a value. A text that starts
// with a letter is none, save for "u+", which leaves "name:" to be a property. The prefixes "0x"
// and "0o" are tried before decimal, as they start with a digit too.
std::optional<Label> labelOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.starts_with("u+") || text.starts_with("U+")) return Label{LabelKind::Character, hexValue(text.substr(2))};
    if (text[0] == '\'') return Label{LabelKind::Character, characterOf(text)};
    if (text[0] == '"') return Label{LabelKind::Tag, std::nullopt};
    if (!isDigit(text[0])) return std::nullopt;
    if (text.starts_with("0x") || text.starts_with("0X")) return Label{LabelKind::Code, numberOf(text.substr(2), 16)};
    if (text.starts_with("0o") || text.starts_with("0O")) return Label{LabelKind::Code, numberOf(text.substr(2), 8)};
    return Label{LabelKind::Code, numberOf(text, 10)};
}

// A line at the start of the text: a label alone ("0x41:"), else nullopt.
std::optional<std::string_view> labelLine(std::string_view line) {
    if (line.size() < 2 || line.back() != ':') return std::nullopt;
    std::string_view text = line.substr(0, line.size() - 1);
    return labelOf(text) ? std::optional<std::string_view>(text) : std::nullopt;
}

// The value after the colon may be empty. "u+0041:" is no property because '+' is not allowed in a
// name, nor is "0x41:", which starts with a digit.
bool isPropertyLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isLetter(line[0])) return false;
    return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '_' || c == '.'; });
}

bool isRowText(std::string_view text) {
    return text == "-" ||
           (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ink || c == paper; }));
}

std::string lineNamed(std::size_t index) { return "Line " + std::to_string(index + 1); }

// What the parse remembers from line to line. open and inProperty are not true together: a label
// sets the first and clears the second, a property at the start of a line does the reverse.
struct Reading {
    std::vector<YaffGlyph> glyphs;
    bool open = false;        // the last glyph still takes labels, rows or properties
    bool inProperty = false;  // indented lines continue a property's value
};

// Returns the problem, or an empty text when the line was taken; takeIndented does the same.
std::string takeUnindented(Reading& reading, std::string_view line, std::size_t index) {
    reading.inProperty = false;
    if (std::optional<std::string_view> label = labelLine(line)) {
        // Labels in a row before any glyph row belong to one glyph; a label after rows, or after a
        // property of the font, starts the next.
        if (!reading.open || !reading.glyphs.back().rows.empty()) reading.glyphs.emplace_back();
        reading.glyphs.back().labels.push_back(*label);
        reading.open = true;
        return {};
    }
    if (!isPropertyLine(line)) return lineNamed(index) + " is neither a property, a glyph's label nor a comment.";
    // A property ends the glyph before it, so this is the moment to find that its rows are
    // missing.
    if (reading.open && reading.glyphs.back().rows.empty()) {
        return "The glyph " + std::string(reading.glyphs.back().labels.front().substr(0, 20)) + " has no rows.";
    }
    reading.open = false;
    reading.inProperty = true;
    return {};
}

std::string takeIndented(Reading& reading, std::string_view line, std::size_t index) {
    // The values of properties are not used, so their further lines are dropped unread.
    if (reading.inProperty) return {};
    const std::string_view text = line.substr(line.find_first_not_of(" \t"));
    if (!reading.open) return lineNamed(index) + " is indented but belongs to no glyph or property.";
    YaffGlyph& glyph = reading.glyphs.back();
    // Until the glyph's first property, a line that is no property counts as a row even with wrong
    // characters in it; placeYaffGlyph has the rows checked and can name the glyph.
    if (!glyph.ownProperties && (isRowText(text) || !isPropertyLine(text))) {
        glyph.rows.push_back(text);
        return {};
    }
    if (!isPropertyLine(text)) return lineNamed(index) + " follows a glyph's properties but is none.";
    glyph.ownProperties = true;
    return {};
}

formats::Outcome<std::vector<YaffGlyph>> parseYaff(std::span<const std::uint8_t> bytes) {
    Reading reading;
    const std::vector<std::string_view> lines = textLines(bytes);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        // Empty lines and comments leave the state alone, so they may stand between a label and
        // its rows. An indented '#' is no comment.
        if (line.empty() || line[0] == '#') continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';
        std::string problem = indented ? takeIndented(reading, line, index) : takeUnindented(reading, line, index);
        if (!problem.empty()) return readError(problem);
    }
    // The last glyph has no property after it to set off the check in takeUnindented, so it is
    // made once more here.
    if (reading.open && reading.glyphs.back().rows.empty()) {
        return readError("The glyph " + std::string(reading.glyphs.back().labels.front().substr(0, 20)) +
                         " has no rows.");
    }
    // A member is not moved on return by itself; without std::move the glyphs would be copied.
    return std::move(reading.glyphs);
}

// The codes a glyph comes in at: its code labels from 0 to 255, or where
// the font gives no code at all, its characters from U+0000 to U+00FF.
std::vector<std::uint32_t> codesOf(const YaffGlyph& glyph, bool byCharacter) {
    std::vector<std::uint32_t> codes;
    const LabelKind wanted = byCharacter ? LabelKind::Character : LabelKind::Code;
    for (std::string_view text : glyph.labels) {
        // Cannot be nullopt: labelLine kept only texts that labelOf takes.
        const Label label = *labelOf(text);
        if (label.kind == wanted && label.value && *label.value < maxGlyphs) codes.push_back(*label.value);
    }
    return codes;
}

// One code label anywhere decides for the whole font, even one whose number cannot be read; glyphs
// with only character labels are then skipped.
bool hasCodeLabels(const std::vector<YaffGlyph>& glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(), [](const YaffGlyph& glyph) {
        return std::any_of(glyph.labels.begin(), glyph.labels.end(),
                           [](std::string_view text) { return labelOf(text)->kind == LabelKind::Code; });
    });
}

std::string placeYaffGlyph(CodedGlyphs& placed, const YaffGlyph& glyph, const std::vector<std::uint32_t>& codes) {
    const std::string_view name = glyph.labels.front();
    // An empty glyph is placed as blank rows rather than left out, so that its codes count as
    // present in the font.
    if (glyph.rows.size() == 1 && glyph.rows[0] == "-") {
        for (std::uint32_t code : codes) placeGlyph(placed, code, std::array<std::uint8_t, glyphBytes>{});
        return {};
    }
    if (std::string problem = drawnGlyphProblem(glyph.rows, name, ink, paper); !problem.empty()) return problem;
    if (!isDrawn8x8(glyph.rows)) {
        return "The glyph " + std::string(name.substr(0, 20)) + " is " + drawnSize(glyph.rows) +
               " pixels; only 8 x 8 glyphs import.";
    }
    for (std::uint32_t code : codes) placeGlyph(placed, code, drawnRows(glyph.rows, ink));
    return {};
}

}  // namespace

formats::Outcome<GlyphsRead> readYaff(std::span<const std::uint8_t> bytes) {
    formats::Outcome<std::vector<YaffGlyph>> parsed = parseYaff(bytes);
    if (!parsed.ok()) return parsed.problem();
    // Needs the whole font, which is why all glyphs are parsed before the first is placed.
    const bool byCharacter = !hasCodeLabels(parsed.value());
    CodedGlyphs placed;
    std::size_t skipped = 0;
    for (const YaffGlyph& glyph : parsed.value()) {
        const std::vector<std::uint32_t> codes = codesOf(glyph, byCharacter);
        // Comes before the check of size, so a glyph outside the codes 0 to 255 may have any size
        // without failing the import.
        if (codes.empty()) {
            ++skipped;
            continue;
        }
        if (std::string problem = placeYaffGlyph(placed, glyph, codes); !problem.empty()) return readError(problem);
    }
    // highest stays below zero until a glyph is placed, so a font of skipped glyphs alone ends
    // here.
    if (placed.highest < 0) return readError("The font has no glyph with a code from 0 to 255.");
    GlyphsRead read = glyphsByCode(placed);
    if (byCharacter) {
        read.notes.emplace_back(
            "The font labels its glyphs by character only; those of U+0000 to U+00FF came in at those codes.");
    }
    if (skipped > 0)
        read.notes.push_back(countOf(skipped, "glyph", "glyphs") + " without a code from 0 to 255 " +
                             skippedVerb(skipped));
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writeYaff(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::string text = "name: " + std::string(input.name) + "\nspacing: character-cell\n";
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        // The code is written as a hex label: a firstCode of 65 makes the first glyph "0x41:".
        // Having code labels, the text is read back by code and not by character.
        text += "\n0x" + hexText(static_cast<std::size_t>(input.firstCode) + i, 2) + ":\n";
        for (std::size_t row = 0; row < glyphBytes; ++row) {
            text += std::string(indent) + drawnRow(input.glyphs[i * glyphBytes + row], ink, paper) + "\n";
        }
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// The first line of content is a property or a label, and some label is
// followed at once by an indented row of '.' and '@'.
bool isYaffText(std::span<const std::uint8_t> bytes) {
    if (!isPlainText(bytes)) return false;
    const std::string_view text = textOf(bytes);
    std::size_t at = 0;
    std::optional<std::string_view> line = nextLine(text, at);
    while (line && (line->empty() || (*line)[0] == '#')) line = nextLine(text, at);
    if (!line || (!isPropertyLine(*line) && !labelLine(*line))) return false;
    // Looks at each pair of neighbouring lines. Of "0x41:", "u+0041:" and a row, the second pair
    // matches; an empty line or a comment in between breaks a pair.
    for (std::optional<std::string_view> next = nextLine(text, at); next; line = next, next = nextLine(text, at)) {
        if (!labelLine(*line) || next->empty() || ((*next)[0] != ' ' && (*next)[0] != '\t')) continue;
        if (isRowText(next->substr(next->find_first_not_of(" \t")))) return true;
    }
    return false;
}

constexpr std::array<std::string_view, 1> yaffPatterns{"*.yaff"};

}  // namespace

// The text of writeYaff meets the line rules of accepts once it holds a glyph: it opens with a
// property, and each label is followed at once by an indented row.
extern const FileFormat yaffFormat{
    .name = "yaff",
    .label = "yaff font",
    .family = "yaff font",
    .patterns = yaffPatterns,
    .exportPatterns = yaffPatterns,
    .accepts = isYaffText,
    .read = readYaff,
    .write = writeYaff,
};
