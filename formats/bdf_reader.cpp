/*
 * Turns the text of a BDF font into glyph bytes laid out by code, and fills in the table row that
 * ties reader, writer and content test together. One BdfReader goes through the text once: read
 * dispatches on keywords, and the method it calls takes further lines from the same position, so
 * each must stop right after its own closing line. A glyph passes through readGlyph, readBitmap,
 * placeRow and storeGlyph. Failures are left in error_, which read turns into the result. The font
 * box has to be known before the first glyph, since rows are placed relative to it.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bdf.h"
#include "formats/file_format.h"

namespace {

// Bounds for sizes: wide enough for any real font, small enough that no
// product of them can overflow or allocate much.
constexpr long long largestSide = 256;
// Lies below every real code, so the std::max in storeGlyph works from the first glyph on.
constexpr int noCode = -1;

// The fields stand in the order BDF writes them, which box relies on when it fills them by
// position. Left and bottom are offsets from the origin and may be negative; bottom + height is
// the top edge.
struct Box {
    long long width = 0;
    long long height = 0;
    long long left = 0;
    long long bottom = 0;
};

// The views point into the text of the file, so a Line must not outlive those bytes.
struct Line {
    std::string_view keyword;
    std::vector<std::string_view> values;
};

// "BBX 8 8 0 -1" gives the keyword BBX and four values. A blank line leaves the keyword empty,
// which nextLine takes as the sign to skip it.
Line splitLine(std::string_view text) {
    Line line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t begin = text.find_first_not_of(" \t", i);
        if (begin == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t", begin);
        if (end == std::string_view::npos) end = text.size();
        if (line.keyword.empty())
            line.keyword = text.substr(begin, end - begin);
        else
            line.values.push_back(text.substr(begin, end - begin));
        i = end;
    }
    return line;
}

// The whole text as a number that fits in Number, or nothing.
template <typename Number>
std::optional<long long> integer(std::string_view text) {
    Number value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a minus sign but no plus sign or leading blank, and reports a number too
    // large for Number as an error. Comparing at with end refuses trailing characters, as in
    // "12x".
    auto [at, status] = std::from_chars(text.data(), end, value);
    if (status != std::errc() || at != end) return std::nullopt;
    return value;
}

// X11 keeps a font's metrics in 16-bit fields, so a bounding box number
// outside them has no meaning; refusing it as it is read keeps every later
// sum of offsets and sizes far from overflow.
std::optional<Box> box(const Line& line) {
    // Values after the fourth are ignored.
    if (line.values.size() < 4) return std::nullopt;
    std::array<long long, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::optional<long long> value = integer<std::int16_t>(line.values[i]);
        if (!value) return std::nullopt;
        numbers[i] = *value;
    }
    Box result{numbers[0], numbers[1], numbers[2], numbers[3]};
    // A side of zero is allowed.
    if (result.width < 0 || result.height < 0 || result.width > largestSide || result.height > largestSide) {
        return std::nullopt;
    }
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class BdfReader {
public:
    explicit BdfReader(std::string_view text) : text_(text) {}

    formats::Outcome<GlyphsRead> read() {
        std::optional<Line> first = nextLine();
        if (!first || first->keyword != "STARTFONT") return readError("The file is not a BDF font.");
        // Keywords not named here are passed over. The loop ends at ENDFONT or at the end of the
        // text, so a font without ENDFONT is still read.
        while (std::optional<Line> line = nextLine()) {
            if (!error_.empty()) break;
            if (line->keyword == "ENDFONT") break;
            if (line->keyword == "STARTPROPERTIES")
                skipProperties();
            else if (line->keyword == "FONTBOUNDINGBOX")
                readFontBox(*line);
            else if (line->keyword == "CHARS")
                declaredCount_ = line->values.empty() ? std::nullopt : integer<long long>(line->values[0]);
            else if (line->keyword == "STARTCHAR")
                readGlyph();
            if (!error_.empty()) break;
        }
        if (!error_.empty()) return readError(error_);
        if (highestCode_ == noCode) return readError("The font has no glyph with a code from 0 to 255.");
        // storeGlyph made room for all codes; this cuts off what follows the highest one. With 65
        // as the highest code, 66 glyphs or 528 bytes remain.
        glyphs_.resize(static_cast<std::size_t>(highestCode_ + 1) * glyphBytes);
        // The move leaves glyphs_ spent, so a reader is good for one read; notes does not look at
        // glyphs_ and may run after it.
        return GlyphsRead{std::move(glyphs_), anyCut_, notes()};
    }

private:
    // What the user is told of a font read though not as it was: cut
    // glyphs, a count that does not agree, codes given twice.
    std::vector<std::string> notes() const {
        std::vector<std::string> said;
        if (cutGlyphs_ > 0) said.push_back(cutNote());
        // Glyphs without a usable code are in glyphCount_ too, so they cause no disagreement with
        // CHARS. A missing or unreadable CHARS gives no note.
        if (declaredCount_ && *declaredCount_ != glyphCount_) {
            said.push_back("The font's CHARS says it holds " + std::to_string(*declaredCount_) +
                           (*declaredCount_ == 1 ? " glyph, but " : " glyphs, but ") + std::to_string(glyphCount_) +
                           (glyphCount_ == 1 ? " was" : " were") + " found.");
        }
        if (!repeatedCodes_.empty()) said.push_back(repeatNote());
        return said;
    }

    std::string cutNote() const {
        const std::string glyphs = std::to_string(cutGlyphs_) + (cutGlyphs_ == 1 ? " glyph" : " glyphs");
        // fontBox_ is set whenever a glyph was cut, because readGlyph refuses glyphs that come
        // before it.
        if (fontBox_->width == 8 && fontBox_->height == 8) {
            return glyphs + " had set pixels outside the 8 x 8 cell, which were cut.";
        }
        return "The font's cells are " + std::to_string(fontBox_->width) + " x " + std::to_string(fontBox_->height) +
               " pixels, not 8 x 8: " + glyphs + " lost the set pixels outside the top left 8 x 8.";
    }

    std::string repeatNote() const {
        // Keeps the note short: of ten repeated codes, eight are named and " and 2 more" follows.
        constexpr std::size_t namedAtMost = 8;
        std::string codes;
        for (std::size_t i = 0; i < std::min(repeatedCodes_.size(), namedAtMost); ++i) {
            codes += (i == 0 ? "" : ", ") + std::to_string(repeatedCodes_[i]);
        }
        if (repeatedCodes_.size() > namedAtMost)
            codes += " and " + std::to_string(repeatedCodes_.size() - namedAtMost) + " more";
        return (repeatedCodes_.size() == 1 ? "The code " + codes + " is" : "The codes " + codes + " are") +
               " given to more than one glyph; the last glyph of each was kept.";
    }

    // The next line with content, split into words. Blank lines and comments are dropped here for
    // all callers, so they may also stand between the rows of a bitmap.
    std::optional<Line> nextLine() {
        while (position_ < text_.size()) {
            std::size_t end = text_.find('\n', position_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = text_.substr(position_, end - position_);
            // For a last line without a line feed this is one past the size, which the loop
            // condition takes as the end.
            position_ = end + 1;
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            Line line = splitLine(raw);
            if (!line.keyword.empty() && line.keyword != "COMMENT") return line;
        }
        return std::nullopt;
    }

    // Property lines are consumed here so that none of them can be taken for a keyword of the font
    // itself.
    void skipProperties() {
        while (std::optional<Line> line = nextLine()) {
            if (line->keyword == "ENDPROPERTIES") return;
        }
        error_ = "The font's properties have no ENDPROPERTIES.";
    }

    void readFontBox(const Line& line) {
        fontBox_ = box(line);
        if (!fontBox_) error_ = "The FONTBOUNDINGBOX is not four sensible numbers.";
    }

    // Collects the code and box of a glyph up to BITMAP, then leaves the rest to readBitmap.
    // ENCODING and BBX count only when they come before BITMAP; other lines, such as SWIDTH, are
    // passed over.
    void readGlyph() {
        if (!fontBox_) {
            error_ = "A glyph comes before the FONTBOUNDINGBOX.";
            return;
        }
        int code = noCode;
        std::optional<Box> glyphBox;
        while (std::optional<Line> line = nextLine()) {
            if (line->keyword == "ENCODING") {
                std::optional<long long> value =
                    line->values.empty() ? std::nullopt : integer<long long>(line->values[0]);
                if (!value) {
                    error_ = "A glyph's ENCODING is not a number.";
                    return;
                }
                // A number outside the range, such as -1, is no error: the glyph is still parsed
                // and counted, but not stored.
                if (*value >= 0 && *value < static_cast<long long>(maxGlyphs)) code = static_cast<int>(*value);
            } else if (line->keyword == "BBX") {
                glyphBox = box(*line);
                if (!glyphBox) {
                    error_ = "A glyph's BBX is not four sensible numbers.";
                    return;
                }
            } else if (line->keyword == "BITMAP") {
                // A glyph without its own BBX takes the box of the font.
                readBitmap(code, glyphBox ? *glyphBox : *fontBox_);
                return;
            } else if (line->keyword == "ENDCHAR" || line->keyword == "STARTCHAR" || line->keyword == "ENDFONT") {
                // The glyph ended before its bitmap, which the error below the loop reports.
                break;
            }
        }
        error_ = "A glyph has no BITMAP and ENDCHAR.";
    }

    void readBitmap(int code, const Box& glyphBox) {
        std::array<std::uint8_t, glyphBytes> cell{};
        cut_ = false;
        // Rows are padded to whole bytes of two hex digits each: a width of 8 needs (8 + 7) / 8 *
        // 2 = 2 digits, a width of 9 needs 4.
        std::size_t digits = static_cast<std::size_t>((glyphBox.width + 7) / 8 * 2);
        long long row = 0;
        while (std::optional<Line> line = nextLine()) {
            if (line->keyword == "ENDCHAR") {
                if (row < glyphBox.height) {
                    error_ = "A glyph's BITMAP has fewer rows than its BBX.";
                    return;
                }
                storeGlyph(code, cell);
                return;
            }
            // A row may have more digits than needed, and the surplus is dropped below; fewer
            // digits or a second word make it bad. Once all rows of the box are read, only ENDCHAR
            // may follow.
            if (row == glyphBox.height || line->keyword.size() < digits || !line->values.empty()) {
                error_ = row == glyphBox.height ? "A glyph has no ENDCHAR." : "A glyph's BITMAP has a bad row.";
                return;
            }
            if (!placeRow(line->keyword.substr(0, digits), glyphBox, row, cell)) return;
            ++row;
        }
        error_ = "A glyph has no ENDCHAR.";
    }

    // Puts the set pixels of one bitmap row into the cell, noting those that
    // fall outside it; false on a character that is not a hex digit.
    bool placeRow(std::string_view hex, const Box& glyphBox, long long row,
                  std::array<std::uint8_t, glyphBytes>& cell) {
        // The distance between the two top edges, plus the row. With a font box of 8 8 0 -1 the
        // top is 7; a glyph of 5 5 1 0 has its top at 5, so its row 0 lands in cell row 2 and its
        // column 0 in cell column 1.
        long long cellRow = (fontBox_->bottom + fontBox_->height) - (glyphBox.bottom + glyphBox.height) + row;
        long long cellColumn = glyphBox.left - fontBox_->left;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            int nibble = hexValue(hex[i]);
            if (nibble < 0) {
                error_ = "A glyph's BITMAP has a character that is not a hex digit.";
                return false;
            }
            for (int bit = 0; bit < 4; ++bit) {
                long long column = static_cast<long long>(i) * 4 + bit;
                // Bit 0 is the leftmost of the digit. Columns from the glyph's width on are
                // padding, so a bit set there is neither drawn nor counted as cut.
                if ((nibble & (8 >> bit)) == 0 || column >= glyphBox.width) continue;
                long long x = cellColumn + column;
                if (x < 0 || x >= 8 || cellRow < 0 || cellRow >= 8) {
                    cut_ = true;
                    continue;
                }
                // The leftmost pixel is the highest bit. The row "F8" of a glyph 5 wide, moved
                // right by 1, sets x from 1 to 5 and gives 0x7C.
                cell[static_cast<std::size_t>(cellRow)] |= static_cast<std::uint8_t>(0x80 >> x);
            }
        }
        return true;
    }

    // Called only at ENDCHAR with all rows read, so a broken glyph never reaches the counts or the
    // bytes.
    void storeGlyph(int code, const std::array<std::uint8_t, glyphBytes>& cell) {
        ++glyphCount_;
        anyCut_ = anyCut_ || cut_;
        if (code == noCode) return;
        if (cut_) ++cutGlyphs_;
        const auto index = static_cast<std::size_t>(code);
        // The search lists a code once, even when three or more glyphs share it.
        if (seen_[index] && std::find(repeatedCodes_.begin(), repeatedCodes_.end(), code) == repeatedCodes_.end()) {
            repeatedCodes_.push_back(code);
        }
        seen_[index] = true;
        // Room for all codes is made with the first stored glyph, since codes may come in any
        // order; the zeros leave unused codes empty.
        if (glyphs_.empty()) glyphs_.resize(maxGlyphs * glyphBytes, 0);
        std::ptrdiff_t first = code;
        // All rows are overwritten, so nothing of an earlier glyph with this code shows through.
        std::copy(cell.begin(), cell.end(), glyphs_.begin() + first * 8);
        highestCode_ = std::max(highestCode_, code);
    }

    // Borrowed from the caller, whose bytes must stay alive during the read.
    std::string_view text_;
    std::size_t position_ = 0;
    std::optional<Box> fontBox_;
    std::vector<std::uint8_t> glyphs_;
    int highestCode_ = noCode;
    bool cut_ = false;  // the glyph being read
    bool anyCut_ = false;
    long long cutGlyphs_ = 0;
    long long glyphCount_ = 0;
    std::optional<long long> declaredCount_;
    std::array<bool, maxGlyphs> seen_{};
    std::vector<int> repeatedCodes_;
    // Empty as long as nothing has failed; a method that sets it returns at once.
    std::string error_;
};

}  // namespace

bool hasBdfSignature(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view signature = "STARTFONT";
    // The size is compared first, so std::equal never runs past the end of a short file.
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

formats::Outcome<GlyphsRead> readBdf(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return BdfReader(text).read();
}

namespace {

// A BDF file starts with its version line, "STARTFONT 2.1".
bool isBdfFile(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view keyword = "STARTFONT";
    // The size has to exceed the keyword's before the byte after it is looked at. A word that
    // merely begins with STARTFONT is refused.
    return hasBdfSignature(bytes) && bytes.size() > keyword.size() &&
           (bytes[keyword.size()] == ' ' || bytes[keyword.size()] == '\t');
}

constexpr std::array<std::string_view, 1> bdfPatterns{"*.bdf"};

}  // namespace

// A const at namespace scope is local to its file by default; extern lets other files refer to
// this row.
extern const FileFormat bdfFormat{
    .name = "bdf",
    .label = "BDF font",
    .family = "BDF font",
    .patterns = bdfPatterns,
    .exportPatterns = bdfPatterns,
    .accepts = isBdfFile,
    .read = readBdf,
    .write = writeBdf,
};
