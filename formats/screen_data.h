#pragma once

// The data of a colour screen as a program for the machine takes it: the
// codes of the visible cells and their colour bytes, row by row (the C64's
// screen and colour RAM order), and a colour byte per glyph; as source text
// and as a C64 program file whose layout formats/README.md describes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/outcome.h"
#include "formats/source_code.h"

struct ScreenData {
    std::string_view name = "screen";
    int columns = 40;
    int rows = 25;
    std::span<const std::uint8_t> codes;        // columns x rows
    std::span<const std::uint8_t> colours;      // columns x rows
    std::span<const std::uint8_t> charColours;  // one a glyph
};

// The labels <name>_screen, <name>_colours and <name>_charcolours, a row of
// cells to a line, in C, ca65 (Mos6502) or ACME.
formats::Outcome<std::vector<std::uint8_t>> writeScreenSource(const ScreenData& data, SourceDialect dialect);

struct ProgramLayout {
    std::uint16_t charsetAddress = 0x3000;
    std::uint16_t screenAddress = 0x0400;
    std::uint16_t colourAddress = 0xD800;
};
// Colour RAM, where a program file cannot load: colour data meant for it is
// stored right after the other blocks, for the program to copy.
inline constexpr std::uint32_t colourRamFirst = 0xD800;
inline constexpr std::uint32_t colourRamEnd = 0xDC00;

// Where each block lies in the program's memory.
struct ProgramBlocks {
    std::uint32_t charset = 0;
    std::uint32_t screen = 0;
    std::uint32_t colours = 0;  // where the colour bytes lie in the file's memory
    std::uint32_t first = 0;    // the load address
    std::uint32_t end = 0;      // one past the last byte
};

// The blocks of the layout, or a problem (BadInput) naming the blocks that
// overlap or the one that runs past $FFFF.
formats::Outcome<ProgramBlocks> programBlocks(std::size_t charsetBytes, std::size_t screenBytes,
                                              const ProgramLayout& layout);
// The load address, then memory from it to the last block's end: the
// charset, the screen codes and the colour bytes at their places, 0 between.
formats::Outcome<std::vector<std::uint8_t>> writeScreenProgram(std::span<const std::uint8_t> charset,
                                                               const ScreenData& data, const ProgramLayout& layout);
