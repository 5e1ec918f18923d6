/*
 * Turns a byte into UTF-8 by finding its Unicode code point, from a table for 128..159 and from
 * the byte's own value otherwise, and then encoding that.
 */
#include "editor/code_page.h"

#include <array>

namespace {

// Unicode code points of bytes 128..159 in Windows-1252.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form built, enough for points below 0x10000; the table goes no
// higher than 0x2122. The euro sign 0x20AC becomes E2 82 AC.
std::string utf8(char32_t point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

}  // namespace

std::string characterOfCode(std::uint8_t code) {
    if (code >= 128 && code < 160) return utf8(highControls[code - 128]);
    return utf8(code);
}
