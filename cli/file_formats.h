#pragma once

// The formats by the names the command line uses: the raw font file and the
// format library's formats.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/format_table.h"

struct FileFormat {
    std::string_view name;
    std::optional<FormatId> library;  // nullopt for the raw font file
    std::string_view extension;       // what a file written in --out-dir ends in
};

// "raw", "prg", "psf1", ..., also the format library's own names ("6502").
std::optional<FileFormat> fileFormatNamed(std::string_view name);
// The names, comma separated, for help texts and messages.
std::string fileFormatNames();

// The format an input is read as: the one asked for; else raw for the raw
// font endings (.fnt, .bin, .raw, .rom, .chr); else by the content's
// signature or the name's ending; else raw, as the editor opens any file.
FileFormat inputFormat(std::span<const std::uint8_t> content, std::string_view fileName,
                       const std::optional<FileFormat>& asked);

// The format an output is written as: the one asked for, else the one its
// name's extension chooses; nullopt for a name that chooses none ("-").
std::optional<FileFormat> outputFormat(std::string_view fileName, const std::optional<FileFormat>& asked);

// The name a file of the format gets: the base name with its extension
// replaced.
std::string nameInFolder(const std::string& folder, std::string_view input, const FileFormat& format);

// The part of a name after its last "/" and before its extension.
std::string stemOf(std::string_view fileName);
