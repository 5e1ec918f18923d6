#include "cli/command_steps.h"

#include "cli/arguments.h"
#include "cli/streams.h"
#include "formats/c64_program.h"

namespace {

std::optional<FileFormat> namedFormat(const std::string& name) {
    return name.empty() ? std::nullopt : fileFormatNamed(name);
}

// As the editor's export asks it: the address of code 0, so that the file
// loads at it plus 8 bytes for each code before the first written; nullopt
// when the last byte would lie past 65535, where a loader wraps round.
std::optional<std::uint16_t> fileLoadAddress(const std::string& text, model::GlyphRange range) {
    return loadAddressOfRange(parseLoadAddress(text).value_or(0x3000), range);
}

ExportSettings settingsOf(const OutputOptions& options, const std::string& output, std::string_view inputName) {
    ExportSettings settings;
    if (!options.ink.empty()) settings.ink = parseColour(options.ink);
    if (!options.paper.empty()) settings.paper = parseColour(options.paper);
    settings.scale = options.scale;
    // Labels and font names come from the file's name, as "font.s" gives
    // "font_glyphs".
    const std::string stem = stemOf(output != "-" ? std::string_view(output) : inputName);
    if (!stem.empty() && stem != "-") settings.name = stem;
    return settings;
}

}  // namespace

std::optional<LoadedSet> loadInput(const std::string& name, const std::string& from, int at) {
    const InputFile input = readInput(name);
    if (!input.ok()) {
        reportInput(name, input.error);
        return std::nullopt;
    }
    LoadedSet loaded = loadGlyphs(input.bytes, name == "-" ? std::string_view() : name, namedFormat(from), at);
    if (!loaded.ok()) {
        reportInput(name, loaded.error);
        return std::nullopt;
    }
    if (loaded.cutOutsideCell) reportInput(name, "set pixels outside the 8 x 8 cell were cut");
    return loaded;
}

model::GlyphRange rangeOr(const std::string& text, model::GlyphRange fallback) {
    return text.empty() ? fallback : parseRange(text).value_or(fallback);
}

ExitStatus exportGlyphsFor(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                           const OutputOptions& options, const std::string& inputFormat, std::string_view inputName,
                           std::vector<std::uint8_t>& bytes) {
    std::optional<FileFormat> format =
        outputFormat(output == "-" ? std::string_view() : output, namedFormat(options.to));
    if (!format && output == "-") format = fileFormatNamed(inputFormat);
    if (!format) {
        reportOutput(output, "its name tells no format; name one with --to (" + fileFormatNames() + ")");
        return ExitStatus::Usage;
    }
    ExportSettings settings = settingsOf(options, output, inputName);
    if (format->library == FormatId::C64Program) {
        const std::optional<std::uint16_t> loadAddress = fileLoadAddress(options.loadAddress, range);
        if (!loadAddress) {
            reportOutput(output, "--load-address " + options.loadAddress + " is no address for these glyphs: code " +
                                     std::to_string(range.last) + " would lie past 65535 ($FFFF)");
            return ExitStatus::Usage;
        }
        settings.loadAddress = *loadAddress;
    }
    ExportResult exported = exportGlyphs(set, range, *format, settings);
    if (!exported.ok()) {
        reportOutput(output, exported.error);
        return ExitStatus::BadOutput;
    }
    bytes = std::move(exported.bytes);
    return ExitStatus::Done;
}

ExitStatus writeGlyphs(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                       const OutputOptions& options, const std::string& inputFormat, std::string_view inputName) {
    std::vector<std::uint8_t> bytes;
    if (const ExitStatus status = exportGlyphsFor(set, range, output, options, inputFormat, inputName, bytes);
        status != ExitStatus::Done) {
        return status;
    }
    if (std::string problem = writeOutput(output, bytes); !problem.empty()) {
        reportOutput(output, problem);
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}
