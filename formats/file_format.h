#pragma once

// One row of the format registry: everything that makes a file format, in
// the format's own file. The dialogs, the command line's names and help, the
// completion and the documentation are made from the rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/glyph_data.h"

// A setting of a format's export with its default: asked for by a dialog in
// the editor, given as --name on the command line.
struct FormatOption {
    std::string_view name{};         // the command line's option without "--": "load-address"
    std::string_view help{};         // the command line's help text
    std::string_view valueName{};    // what the help calls the value: "ADDR"
    std::string_view title{};        // the dialog's title
    std::string_view prompt{};       // the dialog's label
    std::string_view defaultText{};  // what the dialog first shows and the command line takes unless told
    std::string_view wanted{};       // what a valid text is, after "is not": "a load address from 0 to 65535 ($FFFF)"
    bool (*valid)(std::string_view text) = nullptr;
    // Puts the value into the input; else what is wrong with the text for
    // these glyphs, said after it ("is no address ...").
    std::string (*apply)(std::string_view text, ExportInput& input) = nullptr;
};

// A setting of a read, given on the command line as --name VALUE: which code
// page of a CPI file, the cell size of a picture sheet. The reader checks the
// value and refuses one it cannot take, naming the option.
struct ReadOption {
    std::string_view name{};       // without "--": "codepage"
    std::string_view help{};       // the command line's help text
    std::string_view valueName{};  // what the help calls the value: "N"
    // What a valid text is, after "is not": "a scale from 1 to 64"; with
    // valid, the command line checks the text as it parses it.
    std::string_view wanted{};
    bool (*valid)(std::string_view text) = nullptr;
};

// The values the user gave for a read's options, by name; an option not
// given is absent and the reader takes its own default.
struct ReadSettings {
    std::vector<std::pair<std::string, std::string>> values;
};

inline std::optional<std::string_view> settingOf(const ReadSettings& settings, std::string_view name) {
    for (const auto& [key, value] : settings.values) {
        if (key == name) return std::string_view{value};
    }
    return std::nullopt;
}

struct FileFormat {
    std::string_view name{};                      // the command line's name: "prg", "psf2", "ca65"
    std::span<const std::string_view> aliases{};  // other names it answers to: "6502"
    // What the export dialog shows before its first pattern: "PSF1 console
    // font"; empty for a format the Formats menu does not write.
    std::string_view label{};
    // What the import dialog shows for the formats read alike, which share
    // one filter: "PSF console font"; empty for a format it does not read.
    std::string_view family{};
    // "*.psf", ...: the names the format is read from when the content does
    // not tell; the first is what an export without an extension gets.
    std::span<const std::string_view> patterns{};
    // The names that choose the format on export; a format that shares its
    // first pattern with another that claims it (PSF1, NASM) is chosen for it
    // only by its filter or by name.
    std::span<const std::string_view> exportPatterns{};
    // Whether the bytes are a file of this format: the whole header agrees
    // with the file's size; nullptr for a format without one.
    bool (*accepts)(std::span<const std::uint8_t> bytes) = nullptr;
    // What the content is known by where one row reads several variants
    // ("psf (gzip)"); nullptr where it is the name.
    std::string_view (*variantOf)(std::span<const std::uint8_t> bytes) = nullptr;
    formats::Outcome<GlyphsRead> (*read)(std::span<const std::uint8_t> bytes) = nullptr;
    // The settings a read takes, and the reader that takes them, used in
    // place of read where set.
    std::span<const ReadOption> readOptions{};
    formats::Outcome<GlyphsRead> (*readWith)(std::span<const std::uint8_t> bytes,
                                             const ReadSettings& settings) = nullptr;
    formats::Outcome<std::vector<std::uint8_t>> (*write)(const ExportInput& input) = nullptr;
    std::span<const FormatOption> options{};
    // The reader unpacks gzip itself, with its own limits and messages, and
    // is given a packed file as it is.
    bool readsGzip = false;
};
