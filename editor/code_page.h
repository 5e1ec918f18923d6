#pragma once

#include <cstdint>
#include <string>

// The character that stands for a byte in captions and labels. The editor
// reads every byte in one fixed 8-bit code page, Windows-1252: 32..126 as
// ASCII, 128..159 its printable extras (the euro sign at 128, the curly
// quotes, the dashes...), 160..255 as Latin-1. The five bytes that
// Windows-1252 leaves undefined (129, 141, 143, 144, 157) and 127 stand for
// the Unicode code points of the same number, as Windows itself maps them.
// Returns the character as UTF-8.
std::string characterOfCode(std::uint8_t code);
