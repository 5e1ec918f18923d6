#pragma once

// Which code a typed character has in a machine's character set: the
// screen codes of the C64, the Atari's internal codes, the ZX80's own
// table, the Spectrum's and Jupiter Ace's ASCII with their pound and
// copyright signs, KOI-7 on the Microsha, code page 866 and plain ASCII.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/builtin_sets.h"
#include "model/character_set.h"

namespace model {

enum class TypingTable { Ascii, C64Screen, AtariInternal, ZxSpectrum, Zx80, Koi7, Cp866 };

TypingTable typingTableOf(BuiltIn which);
// The table of the built-in set that the glyphs still are, in most of the
// glyphs that set draws; Ascii for any other font.
TypingTable typingTableOf(const CharacterSet& set);

// The code of a character (a Unicode scalar value) in the table; a letter
// missing from a set of capitals alone takes its capital's code. nullopt
// when the set has no such character.
std::optional<std::uint8_t> typedCode(TypingTable table, char32_t character);
// The character a code shows in the table, nullopt for a graphic or
// control code.
std::optional<char32_t> characterOfCode(TypingTable table, std::uint8_t code);

// The characters of UTF-8 text; a byte that begins no valid sequence
// stands for itself as a character of Latin-1.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t character);

}  // namespace model
