/*
 * Shared steps for text formats that name a code for each glyph: splitting bytes into lines,
 * converting hex, turning drawn rows into bits and back, and gathering glyphs by code. A reader
 * fills a CodedGlyphs through placeGlyph, in any order of codes, and glyphsByCode then makes the
 * continuous bytes from it. Drawn rows should pass drawnGlyphProblem and isDrawn8x8 before
 * drawnRows, which reports nothing itself. Lines are views into the caller's bytes and must not
 * outlive them.
 */
#include "formats/coded_glyphs.h"

#include <algorithm>

std::string_view textOf(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// A blank line comes back as an empty view, while nullopt means the end, so callers must not treat
// the two alike. "a\n" is one line, as nothing follows its line feed.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return std::nullopt;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // May end up one past the size after a last line without a line feed; the check at the top
    // allows for that.
    at = end + 1;
    const std::size_t last = line.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
}

std::vector<std::string_view> textLines(std::span<const std::uint8_t> bytes) {
    const std::string_view text = textOf(bytes);
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (std::optional<std::string_view> line = nextLine(text, at)) lines.push_back(*line);
    return lines;
}

namespace {

// Worked out at compile time, one entry for each byte value. Bytes from 0x80 up are allowed, so
// UTF-8 text passes, while a zero byte does not.
constexpr std::array<bool, 256> textBytes = [] {
    std::array<bool, 256> allowed{};
    for (std::size_t byte = 0; byte < allowed.size(); ++byte) {
        allowed[byte] = (byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
    }
    return allowed;
}();

}  // namespace

// Empty input counts as plain text, since all_of is true for no elements.
bool isPlainText(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return textBytes[byte]; });
}

std::optional<std::uint32_t> hexValue(std::string_view digits) {
    // Eight digits fill exactly 32 bits, so the limit keeps the loop from overflowing; leading
    // zeros count towards it.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

std::string hexText(std::size_t value, std::size_t width) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text(width, '0');
    // Fills from the last digit backwards, four bits at a time. Exactly width digits come out: 10
    // in width 4 gives "000A", but 0x1A3 in width 2 gives "A3", so width must suit the value.
    for (std::size_t i = width; i-- > 0; value >>= 4) text[i] = digits[value & 0x0F];
    return text;
}

// Only 1 takes the singular; 0 takes the plural.
std::string countOf(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string skippedVerb(std::size_t count) { return count == 1 ? "was skipped." : "were skipped."; }

// The code indexes the arrays directly, so the caller must make sure that it is below maxGlyphs.
void placeGlyph(CodedGlyphs& glyphs, std::size_t code, std::span<const std::uint8_t, glyphBytes> rows) {
    if (glyphs.given[code]) ++glyphs.givenTwice;
    glyphs.given[code] = true;
    std::copy(rows.begin(), rows.end(), glyphs.rows[code].begin());
    glyphs.highest = std::max(glyphs.highest, static_cast<int>(code));
}

GlyphsRead glyphsByCode(const CodedGlyphs& glyphs) {
    GlyphsRead read;
    // With no glyph placed, highest is -1 and the result stays empty. With 2 as the highest code,
    // three glyphs are returned, even if codes 0 and 1 were never given.
    for (int code = 0; code <= glyphs.highest; ++code) {
        const auto& rows = glyphs.rows[static_cast<std::size_t>(code)];
        read.glyphs.insert(read.glyphs.end(), rows.begin(), rows.end());
    }
    if (glyphs.givenTwice > 0) {
        read.notes.push_back(countOf(glyphs.givenTwice, "code is", "codes are") +
                             " given more than once; the last glyph of each was kept.");
    }
    return read;
}

std::array<std::uint8_t, glyphBytes> drawnRows(std::span<const std::string_view> rows, char ink) {
    std::array<std::uint8_t, glyphBytes> bytes{};
    // Missing rows and columns stay paper and surplus ones are ignored, so a drawing of another
    // size gives a cut or padded glyph.
    for (std::size_t row = 0; row < glyphBytes && row < rows.size(); ++row) {
        for (std::size_t column = 0; column < 8 && column < rows[row].size(); ++column) {
            // The first character is the highest bit: with '#' as ink, "..##...." gives 0x20 |
            // 0x10 = 0x30.
            if (rows[row][column] == ink) bytes[row] |= static_cast<std::uint8_t>(0x80 >> column);
        }
    }
    return bytes;
}

std::string drawnRow(std::uint8_t row, char ink, char paper) {
    std::string text;
    for (int column = 0; column < 8; ++column) text += (row & (0x80 >> column)) != 0 ? ink : paper;
    return text;
}

// Returns the first problem found. Each row is compared with the first for length; the size itself
// is not judged here but by isDrawn8x8. At most 20 characters of the glyph's name go into the
// message.
std::string drawnGlyphProblem(std::span<const std::string_view> rows, std::string_view glyph, char ink, char paper) {
    const std::string named = "The glyph " + std::string(glyph.substr(0, 20));
    if (rows.empty()) return named + " has no rows.";
    for (std::string_view row : rows) {
        if (row.size() != rows.front().size()) return named + " has rows of different lengths.";
        if (!std::all_of(row.begin(), row.end(), [ink, paper](char c) { return c == ink || c == paper; })) {
            return named + " has a character other than '" + std::string(1, paper) + "' and '" + std::string(1, ink) +
                   "' in its rows.";
        }
    }
    return {};
}

std::string drawnSize(std::span<const std::string_view> rows) {
    // No rows give "0 x 0", as front must not be called on an empty span.
    return std::to_string(rows.empty() ? 0 : rows.front().size()) + " x " + std::to_string(rows.size());
}

// Only the first row's length is looked at, so this relies on drawnGlyphProblem having found the
// rows equally long. The row count is compared first, which keeps rows[0] valid.
bool isDrawn8x8(std::span<const std::string_view> rows) { return rows.size() == glyphBytes && rows[0].size() == 8; }
