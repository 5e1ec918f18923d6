#include "formats/glyph_numbers.h"

#include <optional>

#include "formats/glyph_data.h"

namespace {

constexpr std::uint32_t overflowed = 0x10000;

bool isTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           c == '&' || c == '%';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The value of digits in a base, saturated above 65535 so that a long run of
// digits cannot overflow; nullopt when a character is not a digit.
std::optional<std::uint32_t> digitsValue(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = digitValue(c);
        if (digit >= base) return std::nullopt;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (value > overflowed) value = overflowed;
    }
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A C number without its type suffix: 0x18u, 24UL.
std::string_view withoutIntegerSuffix(std::string_view word) {
    while (!word.empty() && (word.back() == 'u' || word.back() == 'U' || word.back() == 'l' || word.back() == 'L')) {
        word.remove_suffix(1);
    }
    return word;
}

// The value of a word when it is a number in one of the notations.
std::optional<std::uint32_t> numberValue(std::string_view word) {
    if (startsWith(word, "0x") || startsWith(word, "0X")) return digitsValue(withoutIntegerSuffix(word.substr(2)), 16);
    if (startsWith(word, "&H") || startsWith(word, "&h")) return digitsValue(word.substr(2), 16);
    if (startsWith(word, "$")) return digitsValue(word.substr(1), 16);
    if (startsWith(word, "%")) return digitsValue(word.substr(1), 2);
    if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
    char last = word.back();
    if (last == 'h' || last == 'H') return digitsValue(word.substr(0, word.size() - 1), 16);
    return digitsValue(withoutIntegerSuffix(word), 10);
}

// The position after the comment, preprocessor line or bracketed C array
// bound (font[256][8]: sizes, not rows) starting at i, or i when none starts
// there.
std::size_t skipIgnored(std::string_view text, std::size_t i, bool lineStart) {
    auto toLineEnd = [&](std::size_t from) {
        std::size_t end = text.find('\n', from);
        return end == std::string_view::npos ? text.size() : end;
    };
    if (text[i] == ';' || (lineStart && text[i] == '#')) return toLineEnd(i);
    if (text.substr(i, 2) == "//") return toLineEnd(i);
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

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> parseGlyphNumbers(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bool lineStart = true;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t after = skipIgnored(text, i, lineStart);
        if (after != i) {
            i = after;
            continue;
        }
        char c = text[i];
        if (!isTokenChar(c)) {
            if (c == '\n')
                lineStart = true;
            else if (c != ' ' && c != '\t' && c != '\r')
                lineStart = false;
            ++i;
            continue;
        }
        lineStart = false;
        std::size_t end = i;
        while (end < text.size() && isTokenChar(text[end])) ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        std::optional<std::uint32_t> value = numberValue(word);
        if (!value) continue;
        if (*value > 255) {
            return readError("The number " + std::string(word.substr(0, 20)) + " is over 255.");
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    if (bytes.empty()) return readError("There are no numbers in the text.");
    bytes.resize((bytes.size() + glyphBytes - 1) / glyphBytes * glyphBytes, 0);
    return bytes;
}
