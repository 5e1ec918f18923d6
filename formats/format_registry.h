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

// What the import of the editor reads: the detected format, if the Formats
// menu reads it; a problem names the file.
formats::Outcome<GlyphsRead> importGlyphs(std::span<const std::uint8_t> content, std::string_view fileName);

// The format whose export patterns the name's extension matches, in any
// case; nullptr for none.
const FileFormat* exportFormatOfName(std::string_view fileName);

struct ExportChoice {
    const FileFormat* format = nullptr;
    std::string fileName;
};

// The export dialog's rule: the chosen filter's format where the name's
// extension is its first pattern; else the format the extension chooses;
// else the filter's format, and a name without an extension gets the
// filter's. filterIndex is the export filter's number; another counts as 0.
ExportChoice chooseExportFormat(std::string_view fileName, int filterIndex);
