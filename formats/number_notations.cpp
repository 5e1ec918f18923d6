/*
 * Turns one word of text into a number by trying notations in a fixed order: a leading '#' first,
 * then the prefixes, then Arduino's B form, and last the forms that begin with a decimal digit.
 * Each attempt picks a base and hands the bare digits to digitsValue, which refuses a stray
 * character and caps large values. A word therefore counts only when all of it parses, and nothing
 * is kept between calls.
 */
#include "formats/number_notations.h"

namespace {

// 99 is above every base used here, so the caller's digit >= base test refuses unknown characters.
// '.' and '#' pass in any base, so digitsValue has to stop them first.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c == '.') return 0;
    if (c == '#') return 1;
    return 99;
}

// The value of digits in a base, saturated above 65535 so that a long run of
// digits cannot overflow; nullopt when a character is not a digit. ACME
// writes binary with '.' for 0 and '#' for 1, so those count only there.
std::optional<std::uint32_t> digitsValue(std::string_view digits, int base, bool dotsAndHashes = false) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!dotsAndHashes && (c == '.' || c == '#')) return std::nullopt;
        int digit = digitValue(c);
        if (digit >= base) return std::nullopt;
        // The value is at most 0x10000 here and the base at most 16, so the product fits 32 bits.
        // Once capped it stays capped: FFFFF goes from 0xFFFF to 0xFFFFF, then to 0x10000.
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (value > overflowedNumber) value = overflowedNumber;
    }
    return value;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A C number without its type suffix: 0x18u, 24UL.
std::string_view withoutIntegerSuffix(std::string_view word) {
    while (!word.empty() && (word.back() == 'u' || word.back() == 'U' || word.back() == 'l' || word.back() == 'L')) {
        word.remove_suffix(1);
    }
    return word;
}

std::optional<std::uint32_t> prefixedValue(std::string_view word) {
    if (startsWith(word, "0x")) return digitsValue(withoutIntegerSuffix(word.substr(2)), 16);
    if (startsWith(word, "&h")) return digitsValue(word.substr(2), 16);
    if (startsWith(word, "&x")) return digitsValue(word.substr(2), 2);
    // The bare & has to come after &h and &x, or &H18 would be read as hex digits and fail at the
    // H.
    if (startsWith(word, "&")) return digitsValue(word.substr(1), 16);
    if (startsWith(word, "$")) return digitsValue(word.substr(1), 16);
    if (startsWith(word, "%")) return digitsValue(word.substr(1), 2, true);
    return std::nullopt;
}

// Arduino's binary.h names every byte from B0 to B11111111.
bool isArduinoBinary(std::string_view word) {
    return word.size() >= 2 && word.size() <= 9 && word[0] == 'B' && digitsValue(word.substr(1), 2);
}

}  // namespace

std::optional<std::uint32_t> numberValue(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (word[0] == '#') {
        std::string_view rest = word.substr(1);
        if (std::optional<std::uint32_t> value = prefixedValue(rest)) return value;
        return digitsValue(rest, 16);
    }
    if (std::optional<std::uint32_t> value = prefixedValue(word)) return value;
    if (isArduinoBinary(word)) return digitsValue(word.substr(1), 2);
    // Hex with a trailing h needs a leading digit: 0FFh is 255, but FFh is no number.
    if (word[0] < '0' || word[0] > '9') return std::nullopt;
    if (startsWith(word, "0b")) {
        // A failed binary reading falls through, since 0b can also begin hex digits: 0b2h is 0xB2,
        // 178.
        if (std::optional<std::uint32_t> value = digitsValue(withoutIntegerSuffix(word.substr(2)), 2)) return value;
    }
    char last = word.back();
    if (last == 'h' || last == 'H') return digitsValue(word.substr(0, word.size() - 1), 16);
    return digitsValue(withoutIntegerSuffix(word), 10);
}
