#pragma once

#include <cstdint>
#include <span>

#include "formats/glyph_data.h"

// The dialects of source the glyphs can be written as.
enum class SourceDialect : std::int32_t {
    C = 0,        // const unsigned char name[] = { 0x18, ... };
    Mos6502 = 1,  // .byte $18,...  (ca65, 64tass, dasm)
    Acme = 2,     // !byte $18,...
    Z80 = 3,      // defb $18,...   (pasmo, z80asm)
    Nasm = 4,     // db 0x18,...
};

// One line per glyph with its code in a comment after the numbers, under a
// header comment giving the count and the first code, and a label (the
// array's name in C) made from the input's name: "<name>_glyphs". No origin
// is set: the file is meant to be included where the program wants the glyphs.
formats::Outcome<std::vector<std::uint8_t>> writeSource(const ExportInput& input, SourceDialect dialect);

// The numbers of a source file in order, with the rules of
// parseGlyphNumbers: comments and words do not count, so files written by
// writeSource read back to their glyphs.
formats::Outcome<GlyphsRead> readSource(std::span<const std::uint8_t> bytes);
