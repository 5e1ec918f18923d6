/*
 * Keeps a fixed table of formats and finds in it the one that an imported content or an exported
 * name belongs to. An import tries the signatures, then the name endings, and calls the read
 * function of the entry found. An export goes by a second table, exportEndings, which gives each
 * extension one format; the chosen filter decides where two formats share one. A FormatId is at
 * once the index of its entry and the number of its export filter, so the enum, the table and the
 * filters have to keep the same order.
 */
#include "formats/format_table.h"

#include <algorithm>
#include <array>

#include "formats/bdf.h"
#include "formats/c64_program.h"
#include "formats/gzip.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/source_code.h"

namespace {

// The entries of the table hold spans over these arrays, which therefore have to live as long as
// the table does.
constexpr std::array<std::string_view, 2> programEndings{".prg", ".64c"};
// The double endings are listed because ".gz" alone chooses no format: "font.psf.gz" is found by
// its name, "font.gz" only by its signature.
constexpr std::array<std::string_view, 4> psfEndings{".psf.gz", ".psfu.gz", ".psf", ".psfu"};
constexpr std::array<std::string_view, 1> bdfEndings{".bdf"};
constexpr std::array<std::string_view, 1> pngEndings{".png"};
constexpr std::array<std::string_view, 2> cEndings{".c", ".h"};
constexpr std::array<std::string_view, 1> mos6502Endings{".s"};
constexpr std::array<std::string_view, 1> acmeEndings{".a"};
constexpr std::array<std::string_view, 2> z80Endings{".asm", ".inc"};

bool hasPsfOrGzipSignature(std::span<const std::uint8_t> bytes) {
    // Gzip'ed content counts as PSF whatever its name, so readPsf has to cope with packed bytes.
    return hasPsf1Signature(bytes) || hasPsf2Signature(bytes) || hasGzipSignature(bytes);
}

// The write pointer of a Format takes only the input, so each dialect needs a function of its own
// to pass its constant on.
WriteResult writeC(const ExportInput& input) { return writeSource(input, SourceDialect::C); }
WriteResult write6502(const ExportInput& input) { return writeSource(input, SourceDialect::Mos6502); }
WriteResult writeAcme(const ExportInput& input) { return writeSource(input, SourceDialect::Acme); }
WriteResult writeZ80(const ExportInput& input) { return writeSource(input, SourceDialect::Z80); }
WriteResult writeNasm(const ExportInput& input) { return writeSource(input, SourceDialect::Nasm); }

// PSF2 and NASM have no import endings of their own: ".psf" and ".asm" find
// the PSF1 and Z80 entries, whose readers take every variant. Export endings
// are chosen by chooseExportFormat.
const std::array<Format, 10> formats{{
    {FormatId::C64Program, "prg", "C64 program (*.prg)", ".prg", programEndings, nullptr, readC64Program,
     writeC64Program},
    {FormatId::Psf1, "psf1", "PSF1 console font (*.psf)", ".psf", psfEndings, hasPsfOrGzipSignature, readPsf,
     writePsf1},
    {FormatId::Psf2, "psf2", "PSF2 console font (*.psf)", ".psf", {}, nullptr, readPsf, writePsf2},
    {FormatId::Bdf, "bdf", "BDF font (*.bdf)", ".bdf", bdfEndings, hasBdfSignature, readBdf, writeBdf},
    {FormatId::PngSheet, "png", "PNG picture (*.png)", ".png", pngEndings, hasPngSignature, readPngSheet,
     writePngSheet},
    {FormatId::CSource, "c", "C source (*.c)", ".c", cEndings, nullptr, readSource, writeC},
    {FormatId::Asm6502, "6502", "6502 assembler, ca65/64tass/dasm (*.s)", ".s", mos6502Endings, nullptr, readSource,
     write6502},
    {FormatId::AsmAcme, "acme", "ACME assembler (*.a)", ".a", acmeEndings, nullptr, readSource, writeAcme},
    {FormatId::AsmZ80, "z80", "Z80 assembler (*.asm)", ".asm", z80Endings, nullptr, readSource, writeZ80},
    {FormatId::AsmNasm, "nasm", "x86 assembler, NASM (*.asm)", ".asm", {}, nullptr, readSource, writeNasm},
}};

// Written out by hand beside the ending arrays above: an ending added there is shown in the dialog
// only when it is added here too.
constexpr std::array<std::string_view, 6> importFilterTexts{
    "C64 program (*.prg *.64c)", "PSF console font (*.psf *.psfu *.psf.gz *.psfu.gz)", "BDF font (*.bdf)",
    "PNG picture (*.png)",       "Source code (*.c *.h *.s *.a *.asm *.inc)",          "All files (*)",
};

// The part of a path after its last folder separator.
std::string_view baseName(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::optional<FormatId> formatOfEnding(std::string_view fileName) {
    std::string name = lowerCase(baseName(fileName));
    for (const Format& format : formats) {
        for (std::string_view ending : format.extensions) {
            // The name has to be longer than the ending, so a file called just ".psf" does not
            // match. Comparing whole endings rather than the last extension is what lets ".psf.gz"
            // work.
            if (name.size() > ending.size() && name.ends_with(ending)) return format.id;
        }
    }
    return std::nullopt;
}

// The extension of a file name in lower case with its dot, empty when there
// is none; a leading dot makes a hidden name, not an extension.
std::string extensionOf(std::string_view fileName) {
    std::string_view name = baseName(fileName);
    std::size_t dot = name.find_last_of('.');
    // "a.b.PNG" gives ".png"; ".png" and "font." give nothing. The dot is searched for in the base
    // name, so one in a folder's name does not count.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
    return lowerCase(name.substr(dot));
}

struct ExportEnding {
    std::string_view extension;
    FormatId format;
};

// The extensions that choose an export format, whatever filter is shown.
constexpr std::array<ExportEnding, 10> exportEndings{{
    {".prg", FormatId::C64Program},
    {".64c", FormatId::C64Program},
    {".psf", FormatId::Psf2},
    {".bdf", FormatId::Bdf},
    {".png", FormatId::PngSheet},
    {".c", FormatId::CSource},
    {".h", FormatId::CSource},
    {".s", FormatId::Asm6502},
    {".a", FormatId::AsmAcme},
    {".asm", FormatId::AsmZ80},
}};

}  // namespace

std::span<const Format> formatTable() { return formats; }

// No range check: the id must be one of the enumerators, and the entry at its index must carry
// that same id.
const Format& formatOf(FormatId id) { return formats[static_cast<std::size_t>(id)]; }

std::optional<FormatId> formatNamed(std::string_view name) {
    for (const Format& format : formats) {
        // The comparison is exact, so "PRG" finds nothing.
        if (format.name == name) return format.id;
    }
    return std::nullopt;
}

std::span<const std::string_view> importFilters() { return importFilterTexts; }

std::optional<FormatId> detectImportFormat(std::span<const std::uint8_t> content, std::string_view fileName) {
    // Signatures of all entries come before any ending, so a PNG picture named "font.bdf" is still
    // read as PNG.
    for (const Format& format : formats) {
        if (format.hasSignature != nullptr && format.hasSignature(content)) return format.id;
    }
    return formatOfEnding(fileName);
}

ReadResult importGlyphs(std::span<const std::uint8_t> content, std::string_view fileName) {
    if (content.empty()) return readError("The file is empty.");
    std::optional<FormatId> format = detectImportFormat(content, fileName);
    // Content without a known signature needs a known ending, as there is no format to fall back
    // on.
    if (!format) return readError("The file is in none of the formats that import.");
    return formatOf(*format).read(content);
}

ExportChoice chooseExportFormat(std::string_view fileName, int filterIndex) {
    // The negative test comes first, since the cast would make -1 a huge number. After it the
    // index is 0 to 9, each of which is a FormatId, so the cast on the next line holds.
    if (filterIndex < 0 || static_cast<std::size_t>(filterIndex) >= formats.size()) filterIndex = 0;
    auto chosen = static_cast<FormatId>(filterIndex);
    std::string extension = extensionOf(fileName);
    if (extension.empty()) {
        // "font." has no extension; it gets one dot, not two.
        if (fileName.ends_with('.')) fileName.remove_suffix(1);
        // With filter 0, both "font" and "font." become "font.prg".
        return ExportChoice{chosen, std::string(fileName) + std::string(formatOf(chosen).extension)};
    }
    for (const ExportEnding& ending : exportEndings) {
        if (ending.extension != extension) continue;
        FormatId format = ending.format;
        // exportEndings has ".psf" as PSF2 only, so PSF1 is reached just through its filter:
        // "font.psf" under filter 1 gives Psf1, under any other Psf2. The next line does the same
        // for ".asm" with filter 9. For other extensions the filter has no say: "font.png" is a
        // PNG under filter 0 too.
        if (format == FormatId::Psf2 && chosen == FormatId::Psf1) format = FormatId::Psf1;
        if (format == FormatId::AsmZ80 && chosen == FormatId::AsmNasm) format = FormatId::AsmNasm;
        return ExportChoice{format, std::string(fileName)};
    }
    // An extension missing from exportEndings, as in "font.inc", keeps the name and takes the
    // filter's format.
    return ExportChoice{chosen, std::string(fileName)};
}
