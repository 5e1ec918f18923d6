// GNU Unifont's hexdraw text: a glyph is its code in hex and ':', then its
// rows of '-' (paper) and '#' (ink), the first on the code's line after a
// tab, each other on a line of its own after a tab; a blank line follows.

#include <algorithm>
#include <array>

#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/text_fonts.h"

namespace {

constexpr char ink = '#';
constexpr char paper = '-';
constexpr std::uint32_t highestUnicode = 0x10FFFF;

std::string_view withoutIndent(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

// The test for empty text is needed because all_of holds for an empty range, which would make a
// blank line a row.
bool isRow(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ink || c == paper; });
}

// The code of a line that starts a glyph ("0041:"), else nullopt.
std::optional<std::uint32_t> codeOfLabel(std::string_view line) {
    const std::size_t colon = line.find(':');
    // At least two characters must stand before the colon: "41:" has it at 2 and goes on, "A:" has
    // it at 1 and is refused. Rows of '-' and '#' hold no colon, so they are not mistaken for
    // codes.
    if (colon == std::string_view::npos || colon < 2) return std::nullopt;
    const std::optional<std::uint32_t> code = hexValue(line.substr(0, colon));
    if (!code || *code > highestUnicode) return std::nullopt;
    return code;
}

// The label and the rows are views, not copies, so the text behind the lines must outlive the
// glyph.
struct OpenGlyph {
    std::string_view label;
    std::uint32_t code = 0;
    std::vector<std::string_view> rows;
};

// What is carried from line to line: the glyphs placed so far, the one still being collected, and
// tallies of those skipped. The tallies become notes when some glyph was placed, and otherwise
// help to choose the error.
struct Reading {
    CodedGlyphs glyphs;
    std::optional<OpenGlyph> open;
    std::size_t otherSize = 0;
    std::string firstOtherSize;
    std::size_t pastCode255 = 0;
};

// The open glyph placed, or skipped for its size or code; what is wrong
// with its rows, named.
std::string finishGlyph(Reading& reading) {
    // Having no open glyph is no problem: several blank lines in a row, or one at the end of the
    // file, lead here.
    if (!reading.open) return {};
    const OpenGlyph glyph = *reading.open;
    // Closed before the checks, so that each way out leaves no glyph open.
    reading.open.reset();
    // Faulty rows are looked for before the size, so they end the whole read, whereas a well-drawn
    // glyph of another size is merely skipped.
    if (std::string problem = drawnGlyphProblem(glyph.rows, glyph.label, ink, paper); !problem.empty()) return problem;
    if (!isDrawn8x8(glyph.rows)) {
        // The old count is compared, so only the first such glyph sets the size that messages
        // quote. A glyph both of another size and past code 255 is counted here alone.
        if (reading.otherSize++ == 0) reading.firstOtherSize = drawnSize(glyph.rows);
    } else if (glyph.code >= maxGlyphs) {
        ++reading.pastCode255;
    } else {
        placeGlyph(reading.glyphs, glyph.code, drawnRows(glyph.rows, ink));
    }
    return {};
}

// The line taken into the glyph it starts or continues; what is wrong.
std::string takeLine(Reading& reading, std::string_view line, std::size_t index) {
    if (std::optional<std::uint32_t> code = codeOfLabel(line)) {
        // A new code also closes the glyph before it, so a missing blank line between two glyphs
        // does no harm.
        if (std::string problem = finishGlyph(reading); !problem.empty()) return problem;
        const std::size_t colon = line.find(':');
        reading.open = OpenGlyph{line.substr(0, colon), *code, {}};
        // "0041:", a tab and "--------" leave "--------" as the first row; "0041:" alone leaves
        // nothing, and the rows start on the next line.
        line = withoutIndent(line.substr(colon + 1));
        if (line.empty()) return {};
    } else {
        line = withoutIndent(line);
    }
    // Reached without an open glyph when a line that is no code comes before the first code or
    // after a blank line. The index counts from 0, the message from 1.
    if (!reading.open) return "Line " + std::to_string(index + 1) + " is neither a glyph's code nor one of its rows.";
    reading.open->rows.push_back(line);
    return {};
}

std::vector<std::string> skippedNotes(const Reading& reading) {
    std::vector<std::string> notes;
    if (reading.otherSize > 0) {
        notes.push_back(countOf(reading.otherSize, "glyph", "glyphs") + " of another size than 8 x 8 (such as " +
                        reading.firstOtherSize + ") " + skippedVerb(reading.otherSize));
    }
    if (reading.pastCode255 > 0) {
        notes.push_back(countOf(reading.pastCode255, "glyph", "glyphs") + " with a code over 255 " +
                        skippedVerb(reading.pastCode255));
    }
    return notes;
}

}  // namespace

formats::Outcome<GlyphsRead> readHexdraw(std::span<const std::uint8_t> bytes) {
    Reading reading;
    const std::vector<std::string_view> lines = textLines(bytes);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string problem = lines[index].empty() ? finishGlyph(reading) : takeLine(reading, lines[index], index);
        if (!problem.empty()) return readError(problem);
    }
    // The last glyph may end with the file instead of a blank line, and would be lost without this
    // call.
    if (std::string problem = finishGlyph(reading); !problem.empty()) return readError(problem);
    // Nothing was placed. If any glyph had another size, that is reported in preference to the
    // codes, even when some glyphs were also past 255.
    if (reading.glyphs.highest < 0 && reading.otherSize > 0) {
        return readError("The font's glyphs are " + reading.firstOtherSize + " pixels; only 8 x 8 glyphs import.");
    }
    if (reading.glyphs.highest < 0) return readError("The file has no glyph with a code from 0 to 255.");
    GlyphsRead read = glyphsByCode(reading.glyphs);
    for (std::string& note : skippedNotes(reading)) read.notes.push_back(std::move(note));
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writeHexdraw(const ExportInput& input) {
    // Besides refusing bad input, this rules out a negative firstCode, which the cast below would
    // turn into a huge code.
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::string text;
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        text += hexText(static_cast<std::size_t>(input.firstCode) + i, 4) + ":";
        // Each row brings its own tab and line end, so row 0 lands behind the code and rows 1 to 7
        // on lines of their own.
        for (std::size_t row = 0; row < glyphBytes; ++row) {
            text += "\t" + drawnRow(input.glyphs[i * glyphBytes + row], ink, paper) + "\n";
        }
        text += "\n";
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// The first line that holds anything is a code, and the glyph's first row
// follows on it or on the next line.
bool isHexdrawText(std::span<const std::uint8_t> bytes) {
    // Looks no further than the first glyph's code and first row; readHexdraw judges the rest.
    if (!isPlainText(bytes)) return false;
    const std::string_view text = textOf(bytes);
    std::size_t at = 0;
    std::optional<std::string_view> line = nextLine(text, at);
    while (line && line->empty()) line = nextLine(text, at);
    if (!line || !codeOfLabel(*line)) return false;
    const std::string_view rest = withoutIndent(line->substr(line->find(':') + 1));
    // The row is what tells this format from Unifont's .hex text, whose lines also start with a
    // code and ':' but go on in hex digits.
    if (!rest.empty()) return isRow(rest);
    const std::optional<std::string_view> next = nextLine(text, at);
    // A code with no line after it is not accepted.
    return next && isRow(withoutIndent(*next));
}

constexpr std::array<std::string_view, 1> hexdrawPatterns{"*.draw"};

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern.
extern const FileFormat hexdrawFormat{
    .name = "hexdraw",
    .label = "hexdraw text",
    .family = "hexdraw text",
    .patterns = hexdrawPatterns,
    .exportPatterns = hexdrawPatterns,
    .accepts = isHexdrawText,
    .read = readHexdraw,
    .write = writeHexdraw,
};
