#include "formats/glyph_numbers.h"

#include <algorithm>
#include <array>
#include <optional>

#include "formats/number_notations.h"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isTokenChar(char c) { return isLetter(c) || isDigit(c) || c == '$' || c == '&' || c == '%'; }

std::string lowered(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Words whose operand is an address, a size or a name, never glyph rows;
// the word in lower case.
bool isDirective(std::string name) {
    constexpr std::array<std::string_view, 22> plain{
        "org",  "processor", "equ",    "align",  "ds",     "defs", "res", "cpu",    "setcpu", "segment", "seg",
        "rorg", "include",   "incbin", "binary", "incdir", "ent",  "end", "device", "output", "base",    "pc"};
    constexpr std::array<std::string_view, 11> acme{"!to",   "!cpu", "!source", "!src",   "!binary",  "!bin",
                                                    "!fill", "!fi",  "!skip",   "!align", "!pseudopc"};
    if (name.starts_with('!')) return std::find(acme.begin(), acme.end(), name) != acme.end();
    if (name.starts_with('.')) name.erase(0, 1);
    return std::find(plain.begin(), plain.end(), name) != plain.end();
}

std::size_t lineEnd(std::string_view text, std::size_t from) {
    std::size_t end = text.find('\n', from);
    return end == std::string_view::npos ? text.size() : end;
}

// The word starting at i: letters, digits and the notations' signs; ACME's
// binary also takes '.' and '#', and '!', '#' and '.' may lead a word
// (!byte, #18, .org).
std::string_view wordAt(std::string_view text, std::size_t i) {
    std::size_t end = i + 1;
    bool acmeBinary = text[i] == '%';
    while (end < text.size() && (isTokenChar(text[end]) || (acmeBinary && (text[end] == '.' || text[end] == '#')))) {
        ++end;
    }
    return text.substr(i, end - i);
}

bool startsWord(std::string_view text, std::size_t i) {
    char c = text[i];
    if (isTokenChar(c) || c == '!' || c == '#') return true;
    return c == '.' && i + 1 < text.size() && isLetter(text[i + 1]);
}

// A line whose first non-blank character is '#' is a C preprocessor line,
// unless the '#' leads a Z80 hex number (#18).
bool isPreprocessorLine(std::string_view text, std::size_t i) {
    std::string_view word = wordAt(text, i);
    return word.size() < 2 || !numberValue(word);
}

// The position after the comment, preprocessor line or bracketed C array
// bound (font[256][8]: sizes, not rows) starting at i, or i when none starts
// there.
std::size_t skipIgnored(std::string_view text, std::size_t i, bool lineStart, bool isC) {
    if (text[i] == ';' && !isC) return lineEnd(text, i);
    if (lineStart && text[i] == '#' && isPreprocessorLine(text, i)) return lineEnd(text, i);
    if (text.substr(i, 2) == "//") return lineEnd(text, i);
    if (text.substr(i, 2) == "/*") {
        std::size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    if (text[i] == '[') {
        std::size_t end = text.find(']', i + 1);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    return i;
}

// C: some '=' outside a comment line is followed by '{', an initializer. There ';' ends a
// statement, where in assembler it starts a comment.
bool hasInitializer(std::string_view text) {
    for (std::size_t i = text.find('='); i != std::string_view::npos; i = text.find('=', i + 1)) {
        std::size_t lineStart = text.rfind('\n', i);
        std::size_t first = text.find_first_not_of(" \t", lineStart == std::string_view::npos ? 0 : lineStart + 1);
        if (text[first] == ';') continue;  // an assembler's comment line
        std::size_t next = text.find_first_not_of(" \t\r\n", i + 1);
        if (next != std::string_view::npos && text[next] == '{') return true;
    }
    return false;
}

// "*=$3000" and "* = $3000" set the address.
bool isAddressSetting(std::string_view text, std::size_t i) {
    if (text[i] != '*') return false;
    std::size_t next = text.find_first_not_of(" \t", i + 1);
    return next != std::string_view::npos && text[next] == '=';
}

// A BASIC listing: some line is "<number> DATA ...".
bool isBasicListing(std::string_view text) {
    for (std::size_t start = 0; start < text.size(); start = lineEnd(text, start) + 1) {
        std::size_t i = text.find_first_not_of(" \t", start);
        if (i == std::string_view::npos || !isDigit(text[i])) continue;
        while (i < text.size() && isDigit(text[i])) ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::string_view rest = text.substr(i, 5);
        if (lowered(rest.substr(0, 4)) == "data" && (rest.size() == 4 || !isLetter(rest[4]))) return true;
    }
    return false;
}

// A listing's word cut where BASIC, which needs no spaces, runs a line
// number, DATA and its first number together: "10DATA24" is 10, DATA, 24.
std::string_view basicWord(std::string_view word) {
    std::size_t data = lowered(word).find("data");
    if (data == std::string::npos) return word;
    bool lineNumberBefore =
        data > 0 && std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(data), isDigit);
    if (lineNumberBefore) return word.substr(0, data);
    bool numberAfter = data == 0 && word.size() > 4 && isDigit(word[4]);
    return numberAfter ? word.substr(0, 4) : word;
}

struct FoundNumber {
    std::uint32_t value = 0;
    std::string_view word;
    int group = -1;  // the innermost brace pair it stands in, -1 for none
};

struct BraceGroup {
    bool initializer = false;  // opened after '=', or within an initializer
    bool nested = false;       // holds another brace pair
    bool named = false;        // holds a name: a struct's fields
};

class NumberScan {
public:
    explicit NumberScan(std::string_view text)
        : text_(text), listing_(isBasicListing(text)), isC_(hasInitializer(text)) {}

    void run() {
        while (i_ < text_.size()) step();
    }

    // The numbers that are glyph rows: where the text has a C initializer,
    // those of its innermost brace pairs only, without a struct's fields
    // where other pairs hold the rows.
    std::vector<FoundNumber> rows() const {
        bool initialized = std::any_of(found_.begin(), found_.end(), [&](const FoundNumber& number) {
            return number.group >= 0 && groups_[static_cast<std::size_t>(number.group)].initializer;
        });
        if (!initialized) return found_;
        for (bool allowNamed : {false, true}) {
            std::vector<FoundNumber> kept;
            for (const FoundNumber& number : found_) {
                if (number.group < 0) continue;
                const BraceGroup& group = groups_[static_cast<std::size_t>(number.group)];
                if (group.initializer && !group.nested && (allowNamed || !group.named)) kept.push_back(number);
            }
            if (!kept.empty()) return kept;
        }
        return found_;
    }

private:
    void step() {
        std::size_t after = skipIgnored(text_, i_, lineStart_, isC_);
        if (after != i_) {
            i_ = after;
            return;
        }
        if (startsWord(text_, i_)) {
            std::string_view found = wordAt(text_, i_);
            word(listing_ ? basicWord(found) : found);
            return;
        }
        sign(text_[i_]);
    }

    void sign(char c) {
        if (c == '\n') {
            lineStart_ = true;
            basicLine_ = false;
            inData_ = false;
            ++i_;
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i_;
            return;
        }
        lineStart_ = false;
        if (isAddressSetting(text_, i_)) {
            i_ = lineEnd(text_, i_);
            return;
        }
        if (c == '{') open();
        if (c == '}' && !open_.empty()) open_.pop_back();
        if (c == ':') inData_ = false;
        lastSign_ = c;
        ++i_;
    }

    void open() {
        bool inInitializer = !open_.empty() && groups_[static_cast<std::size_t>(open_.back())].initializer;
        if (!open_.empty()) groups_[static_cast<std::size_t>(open_.back())].nested = true;
        groups_.push_back(BraceGroup{lastSign_ == '=' || inInitializer});
        open_.push_back(static_cast<int>(groups_.size() - 1));
    }

    void word(std::string_view word) {
        bool first = lineStart_;
        lineStart_ = false;
        lastSign_ = 'w';
        i_ += word.size();
        if (listing_ && first && std::all_of(word.begin(), word.end(), isDigit)) {
            basicLine_ = true;  // a line number
            return;
        }
        const std::string name = lowered(word);
        if (isDirective(name) || (basicLine_ && name == "rem")) {
            i_ = lineEnd(text_, i_);
            return;
        }
        if (name == "data") inData_ = true;
        std::optional<std::uint32_t> value = numberValue(word);
        int group = open_.empty() ? -1 : open_.back();
        if (!value) {
            if (group >= 0 && isLetter(word[0])) groups_[static_cast<std::size_t>(group)].named = true;
            return;
        }
        if (basicLine_ && !inData_) return;
        found_.push_back(FoundNumber{*value, word, group});
    }

    std::string_view text_;
    bool listing_ = false;
    bool isC_ = false;
    std::size_t i_ = 0;
    bool lineStart_ = true;
    bool basicLine_ = false;  // a listing's line, whose numbers count in DATA only
    bool inData_ = false;
    char lastSign_ = 0;
    std::vector<FoundNumber> found_;
    std::vector<BraceGroup> groups_;
    std::vector<int> open_;
};

std::string paddingNote(std::size_t count) {
    std::size_t missing = glyphBytes - count % glyphBytes;
    return "The text holds " + std::to_string(count) + (count == 1 ? " number" : " numbers") +
           ", not a multiple of 8, so the last glyph was filled up with " + std::to_string(missing) +
           (missing == 1 ? " empty row." : " empty rows.");
}

}  // namespace

formats::Outcome<GlyphsRead> parseGlyphNumbers(std::string_view text) {
    NumberScan scan(text);
    scan.run();
    GlyphsRead read;
    for (const FoundNumber& number : scan.rows()) {
        if (number.value > 255) {
            return readError("The number " + std::string(number.word.substr(0, 20)) + " is over 255.");
        }
        read.glyphs.push_back(static_cast<std::uint8_t>(number.value));
    }
    if (read.glyphs.empty()) return readError("There are no numbers in the text.");
    if (read.glyphs.size() % glyphBytes != 0) read.notes.push_back(paddingNote(read.glyphs.size()));
    read.glyphs.resize((read.glyphs.size() + glyphBytes - 1) / glyphBytes * glyphBytes, 0);
    return read;
}
