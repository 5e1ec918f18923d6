#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/glyph_data.h"

// A C64 program file (.prg, .64c): the load address, low byte first, then
// the glyph bytes. A short last glyph is filled with empty rows.
formats::Outcome<GlyphsRead> readC64Program(std::span<const std::uint8_t> bytes);
formats::Outcome<std::vector<std::uint8_t>> writeC64Program(const ExportInput& input);

// The load address typed by the user: "$3000", "0x3000" or decimal "12288",
// from 0 to 65535; blanks around it are allowed.
std::optional<std::uint16_t> parseLoadAddress(std::string_view text);

// The load address of a file of the input's glyphs that puts code 0 of the
// set at codeZero and every glyph where it belongs; nullopt when the last
// byte would lie past $FFFF, where a machine's loader wraps round to 0.
std::optional<std::uint16_t> loadAddressOfGlyphs(std::uint16_t codeZero, const ExportInput& input);

// A load-address option's parse: the text as the address of code 0 put into
// the input as the address of its first glyph; else what is wrong with it,
// said after the text, howToType naming the notations in the row's order.
std::string applyAddressOfCodeZero(std::string_view text, ExportInput& input, std::string_view howToType);
