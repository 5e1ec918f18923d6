#pragma once

// The registered formats, in the order the dialogs and the help list them,
// and the one rule that finds the format of a file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_format.h"

// Every row, in the order of registration (formats/interchange.cmake).
std::span<const FileFormat* const> fileFormats();
// By its name or an alias, in any case; nullptr for none.
const FileFormat* formatNamed(std::string_view name);
// The raw font file: 8 bytes a glyph, nothing else.
const FileFormat& rawFormat();
// The names, comma separated, for help texts and messages.
std::string formatNames();
// The options of every format, each name once.
std::vector<const FormatOption*> formatOptions();

// What a file of the format is named with where nothing else tells:
// its first pattern's ending, ".prg".
std::string_view defaultEnding(const FileFormat& format);

// The formats of the export dialog's filters, in order.
std::vector<const FileFormat*> exportFormats();
// "C64 program (*.prg)": the label and the first pattern.
std::string exportFilterOf(const FileFormat& format);
// The import dialog's filters: one a family with the patterns of all its
// formats, then "All files (*)".
std::vector<std::string> importFilters();

// The format of a file: the first whose content test accepts the bytes,
// else the first whose patterns the name matches (its base name in any
// case), else raw.
const FileFormat& detectFormat(std::span<const std::uint8_t> content, std::string_view fileName);
// The name the content is known by in that format: "psf2", "psf (gzip)".
std::string_view knownAs(const FileFormat& format, std::span<const std::uint8_t> content);

// What the import of the editor reads: the format the rule of readContent
// finds, if the Formats menu reads it, with each reader's defaults; a
// problem names the file.
formats::Outcome<GlyphsRead> importGlyphs(std::span<const std::uint8_t> content, std::string_view fileName);

// The most a packed file may unpack to, as much as any font file is read.
inline constexpr std::size_t largestUnpackedFile = std::size_t{16} * 1024 * 1024;

// A read of a file's content with what it was read as.
struct ContentRead {
    GlyphsRead glyphs;
    const FileFormat* format = nullptr;
    std::string knownAs;  // "psf2", "psf (gzip)", "bdf (gzip)"
};

// Reads the content in the format asked for (from), else by the one rule:
// the first row whose content test accepts the bytes; else a gzip'ed file
// is unpacked and what it holds goes through the rule again under its name
// without ".gz"; else content of a kind no row reads (a zip archive) is
// refused naming it; else the row whose patterns the name matches, else
// raw. A row that reads gzip itself (PSF) is given the packed bytes. The
// settings go to the reader; one its format does not take is refused as a
// BadInput problem, a mistake of the command line and not of the file.
formats::Outcome<ContentRead> readContent(std::span<const std::uint8_t> content, std::string_view fileName,
                                          const FileFormat* from, const ReadSettings& settings);

// The read options of every format, each name once.
std::vector<const ReadOption*> readOptions();

// Whether the name ends ".gz" in any case: the file is written gzip'ed.
bool namesGzipFile(std::string_view fileName);
// The name without a last ".gz", which tells the format of what is packed.
std::string_view withoutGzipEnding(std::string_view fileName);
// The format's bytes for the file: written, then gzip'ed when the name ends
// ".gz".
formats::Outcome<std::vector<std::uint8_t>> writeForFile(const FileFormat& format, const ExportInput& input,
                                                         std::string_view fileName);

// The format whose export patterns the name's extension matches, in any
// case, looking past a last ".gz"; nullptr for none.
const FileFormat* exportFormatOfName(std::string_view fileName);

struct ExportChoice {
    const FileFormat* format = nullptr;
    std::string fileName;
};

// The export dialog's rule: the chosen filter's format where the name's
// extension is its first pattern; else the format the extension chooses;
// else the filter's format, and a name without an extension gets the
// filter's. A name ending ".gz" is chosen for by the name before it. filterIndex is the export filter's number; another
// counts as 0.
ExportChoice chooseExportFormat(std::string_view fileName, int filterIndex);
