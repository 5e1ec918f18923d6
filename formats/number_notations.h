#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Values above this are all the same to a reader of bytes: too large.
inline constexpr std::uint32_t overflowedNumber = 0x10000;

// The value of one word when it is a number in a notation of C, an assembler
// or a BASIC: 0x18 0b00011000 (C, also with a type suffix 0x18u 24UL),
// B00011000 (Arduino), $18 18h %00011000 %...##... (ACME's dots and hashes),
// #18 (Z80 hex; #$18 and the like keep their own notation), &H18 &18 &X11000
// (BASIC), decimal 24. A value above 65535 is given as overflowedNumber.
std::optional<std::uint32_t> numberValue(std::string_view word);
