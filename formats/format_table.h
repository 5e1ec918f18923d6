#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/glyph_data.h"

// The export formats, numbered in the order of the export dialog's filters.
enum class FormatId : std::int32_t {
    C64Program = 0,
    Psf1 = 1,
    Psf2 = 2,
    Bdf = 3,
    PngSheet = 4,
    CSource = 5,
    Asm6502 = 6,
    AsmAcme = 7,
    AsmZ80 = 8,
    AsmNasm = 9,
};

struct Format {
    FormatId id;
    std::string_view name;          // short name for a command line: "prg", "psf2", "nasm"
    std::string_view exportFilter;  // "C64 program (*.prg)"
    std::string_view extension;     // what an export without an extension gets: ".prg"
    // File name endings (lower case) that choose this format on import when
    // the content does not.
    std::span<const std::string_view> extensions;
    bool (*hasSignature)(std::span<const std::uint8_t> bytes);  // nullptr for text without one
    ReadResult (*read)(std::span<const std::uint8_t> bytes);
    WriteResult (*write)(const ExportInput& input);
};

// Every format, in the order of FormatId.
std::span<const Format> formatTable();
const Format& formatOf(FormatId id);
std::optional<FormatId> formatNamed(std::string_view name);

// The import dialog's filters, in order, the last "All files (*)".
std::span<const std::string_view> importFilters();

// The format whose signature the content has (PSF1, PSF2, gzip, PNG,
// STARTFONT), else the one named by the file name's ending, else nullopt.
// The read function of the format found reads every variant it stands for
// (a PSF1 entry reads PSF2 and gzip too, every source entry every dialect).
std::optional<FormatId> detectImportFormat(std::span<const std::uint8_t> content, std::string_view fileName);

// Detects the format and reads the file.
ReadResult importGlyphs(std::span<const std::uint8_t> content, std::string_view fileName);

struct ExportChoice {
    FormatId format;
    std::string fileName;
};

// The format a name's extension chooses (.prg .64c .psf .bdf .png .c .h .s .a
// .asm, in any case; ".psf" is PSF2 unless the PSF1 filter is chosen, ".asm"
// Z80 unless the NASM filter is); a name without an extension takes the chosen
// filter's format and gets its extension, and a name whose extension names no
// format takes the filter's format and keeps its name. filterIndex is the
// export filter's number, 0 to 9; another number counts as 0.
ExportChoice chooseExportFormat(std::string_view fileName, int filterIndex);
