#pragma once

// What the formats that give each glyph its code share: text split into
// lines, and glyphs gathered by code into the bytes a reader returns.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/glyph_data.h"

// The lines of a text without their line ends ("\n" or "\r\n") or the
// blanks after them; a last line without an end counts. A byte order mark
// that editors put in front of UTF-8 is not part of the first line.
std::vector<std::string_view> textLines(std::span<const std::uint8_t> bytes);

// The line from at, as textLines gives it, with at moved past its end;
// nullopt at the end of the text. For content tests that look at a few lines.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& at);
// The bytes as text, without a byte order mark.
std::string_view textOf(std::span<const std::uint8_t> bytes);

// Whether the bytes are text: no control character but tab, line feed,
// carriage return and form feed.
bool isPlainText(std::span<const std::uint8_t> bytes);

// The value of hex digits, at most 8; nullopt for none or another character.
std::optional<std::uint32_t> hexValue(std::string_view digits);

// The value in upper-case hex, padded with '0' to width digits.
std::string hexText(std::size_t value, std::size_t width);

// "1 glyph", "3 glyphs".
std::string countOf(std::size_t count, std::string_view one, std::string_view many);

// A glyph drawn as text, one line a row, one character a pixel: ink where
// the character is ink. The rows must be 8 of 8 characters.
std::array<std::uint8_t, glyphBytes> drawnRows(std::span<const std::string_view> rows, char ink);
// One row drawn with the two characters, leftmost pixel first.
std::string drawnRow(std::uint8_t row, char ink, char paper);

// What is wrong with a drawn glyph's rows, named: rows of other lengths or
// characters; empty when they are rows of ink and paper all alike long.
std::string drawnGlyphProblem(std::span<const std::string_view> rows, std::string_view glyph, char ink, char paper);

// "8 x 16": the drawn glyph's width and height.
std::string drawnSize(std::span<const std::string_view> rows);
bool isDrawn8x8(std::span<const std::string_view> rows);

// "was skipped." for one, "were skipped." for more.
std::string skippedVerb(std::size_t count);

struct CodedGlyphs {
    std::array<std::array<std::uint8_t, glyphBytes>, maxGlyphs> rows{};
    std::array<bool, maxGlyphs> given{};
    std::size_t givenTwice = 0;
    int highest = -1;
};

// Puts the glyph at its code; a code given before keeps the later glyph.
void placeGlyph(CodedGlyphs& glyphs, std::size_t code, std::span<const std::uint8_t, glyphBytes> rows);

// The glyphs from code 0 up to the highest given, codes without a glyph
// empty, and a note when a code was given more than once.
GlyphsRead glyphsByCode(const CodedGlyphs& glyphs);
