/*
 * Writes a screen in one of several forms: bare screen codes or colours, source text, a program or
 * a PNG picture. The kind of output is settled first, from the name asked for or the output's
 * ending, so a bad request ends before any input is read. The input then has to supply a screen,
 * which is loaded, turned into bytes in memory and written in one go. A conversion that fails
 * therefore leaves the output untouched.
 */
#include <array>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/colour_screens.h"
#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "formats/file_names.h"
#include "formats/screen_files.h"

namespace {

enum class ScreenExport { Screen, Colours, CharColours, C, Ca65, Acme, Prg, Png };

// Ties an export's name to its kind and the file ending that implies it. A kind with an empty
// extension can be chosen by name alone.
struct NamedExport {
    std::string_view name;
    ScreenExport kind;
    std::string_view extension;  // the output names that choose it, "" for none
};

// The order here is the order in which the names appear in the lists built below. The array's size
// is part of its type, so a new entry needs the 8 raised too.
constexpr std::array<NamedExport, 8> screenExports{{
    {"screen", ScreenExport::Screen, ""},
    {"colours", ScreenExport::Colours, ""},
    {"charcolours", ScreenExport::CharColours, ""},
    {"c", ScreenExport::C, ".c"},
    {"ca65", ScreenExport::Ca65, ".s"},
    {"acme", ScreenExport::Acme, ".a"},
    {"prg", ScreenExport::Prg, ".prg"},
    {"png", ScreenExport::Png, ".png"},
}};

// A name given in options.to decides alone: the output's ending is then not looked at, and an
// unknown name gives nullopt even for "title.png". Without one, the first entry whose ending fits
// wins.
std::optional<ScreenExport> exportOf(const ExportScreenOptions& options) {
    for (const NamedExport& named : screenExports) {
        // Entries without an extension have to be skipped here, since every name ends with the
        // empty string and "screen" would match them all.
        if (!options.to.empty() ? named.name == options.to
                                : !named.extension.empty() && options.output.ends_with(named.extension)) {
            return named.kind;
        }
    }
    // An entry holds one extension, so the second ending for C is matched outside the table.
    if (options.to.empty() && options.output.ends_with(".h")) return ScreenExport::C;
    return std::nullopt;
}

formats::Outcome<std::vector<std::uint8_t>> sourceOf(const LoadedScreen& screen, const std::string& name,
                                                     SourceDialect dialect) {
    const formats::ScreenBytes bytes = formats::screenBytesOf(screen.set, screen.map);
    return writeScreenSource(formats::screenDataOf(bytes, name), dialect);
}

// The three addresses must be known to parse before this is called, because the results of
// parseAddress are dereferenced without a test.
formats::Outcome<std::vector<std::uint8_t>> programOf(const LoadedScreen& screen, const ExportScreenOptions& options) {
    const formats::ScreenBytes bytes = formats::screenBytesOf(screen.set, screen.map);
    const ProgramLayout layout{*parseAddress(options.charsetAddress), *parseAddress(options.screenAddress),
                               *parseAddress(options.colourAddress)};
    return writeScreenProgram(screen.set.glyphs, formats::screenDataOf(bytes, "screen"), layout);
}

formats::Outcome<std::vector<std::uint8_t>> exported(ScreenExport kind, const LoadedScreen& screen,
                                                     const ExportScreenOptions& options, const std::string& name) {
    switch (kind) {
        case ScreenExport::Screen: return formats::screenCodeBytes(screen.map);
        case ScreenExport::Colours: return formats::screenColourBytes(screen.map);
        case ScreenExport::CharColours: return formats::glyphColourBytes(screen.set);
        case ScreenExport::C: return sourceOf(screen, name, SourceDialect::C);
        case ScreenExport::Ca65: return sourceOf(screen, name, SourceDialect::Mos6502);
        case ScreenExport::Acme: return sourceOf(screen, name, SourceDialect::Acme);
        case ScreenExport::Prg: return programOf(screen, options);
        // The picture needs more setup than a single call, so it leaves the switch and is built
        // below.
        case ScreenExport::Png: break;
    }
    // The border is drawn when a border colour was given, whatever its value; an empty string
    // means none was asked for.
    const bool border = !options.screen.colours[static_cast<std::size_t>(model::ScreenColour::Border)].empty();
    return formats::screenPng(
        screen.set, screen.map,
        {model::rrggbbOf(screen.set.ink), model::rrggbbOf(screen.set.paper), border, options.scale});
}

}  // namespace

std::vector<std::string> screenExportList() {
    std::vector<std::string> names;
    names.reserve(screenExports.size());
    for (const NamedExport& named : screenExports) names.emplace_back(named.name);
    return names;
}

std::string screenExportNames() {
    std::string names;
    for (const NamedExport& named : screenExports) names += (names.empty() ? "" : ", ") + std::string(named.name);
    return names;
}

// Usage covers requests that cannot be met as worded, BadInput an input or screen that fails to
// load, and BadOutput both a failed conversion and a failed write.
ExitStatus runExportScreen(const ExportScreenOptions& options) {
    const std::optional<ScreenExport> kind = exportOf(options);
    if (!kind) {
        reportOutput(options.output,
                     "its name tells nothing to write; name it with --to (" + screenExportNames() + ")");
        return ExitStatus::Usage;
    }
    const std::optional<LoadedSet> loaded = loadInput(options.input, options.from);
    if (!loaded) return ExitStatus::BadInput;
    if (!givesScreen(*loaded, options.screen)) {
        reportInput(options.input, "export-screen needs --map, or a project with a screen");
        return ExitStatus::Usage;
    }
    const std::optional<LoadedScreen> screen = loadScreen(*loaded, options.screen);
    if (!screen) return ExitStatus::BadInput;
    const std::string stem(stemOf(options.output));
    // The name goes into the generated source. Standard output has no file name to take it from,
    // so "-" falls back to "screen", as does an output with an empty stem.
    const std::string name = stem.empty() || options.output == "-" ? "screen" : stem;
    const formats::Outcome<std::vector<std::uint8_t>> bytes = exported(*kind, *screen, options, name);
    if (!bytes.ok()) {
        reportOutput(options.output, bytes.problem().text);
        return ExitStatus::BadOutput;
    }
    if (const formats::Outcome<void> written = writeOutput(options.output, bytes.value()); !written.ok()) {
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}
