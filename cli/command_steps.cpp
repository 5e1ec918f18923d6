/*
 * Carries glyphs from an input to the output in a file format. loadInput reads and decodes;
 * exportGlyphsFor picks the format, gathers the settings and options and runs the format's writer;
 * writeGlyphs adds the saving. Problems are reported where they arise, so a caller gets only an
 * empty result or an exit status and has nothing more to say.
 */
#include "cli/command_steps.h"

#include "cli/arguments.h"
#include "cli/streams.h"
#include "formats/file_names.h"
#include "formats/project_text.h"

namespace {

// Null stands for no format asked for, which lets the caller go on to its next way of choosing
// one.
const FileFormat* namedFormat(const std::string& name) { return name.empty() ? nullptr : formatNamed(name); }

// The format's options as given, else their defaults, put into the input;
// reports the first whose text does not suit these glyphs.
bool applyFormatOptions(const FileFormat& format, const OutputOptions& options, const std::string& output,
                        ExportInput& input) {
    // Goes through the format's own options rather than those given, so that defaults are applied
    // too.
    for (const FormatOption& option : format.options) {
        const auto given = options.formatOptions.find(option.name);
        const std::string text = given != options.formatOptions.end() && !given->second.empty()
                                     ? given->second
                                     : std::string(option.defaultText);
        // An empty string from apply means the text was accepted. Otherwise the message starts
        // with the option as typed, such as "--load-address xyz", followed by the problem.
        if (const std::string problem = option.apply(text, input); !problem.empty()) {
            std::string message = "--";
            message.append(option.name).append(" ").append(text).append(" ").append(problem);
            reportOutput(output, message);
            return false;
        }
    }
    return true;
}

ExportSettings settingsOf(const OutputOptions& options, const std::string& output, std::string_view inputName) {
    ExportSettings settings;
    // A colour left out keeps the value ExportSettings starts with.
    if (!options.ink.empty()) settings.ink = parseColour(options.ink);
    if (!options.paper.empty()) settings.paper = parseColour(options.paper);
    settings.scale = options.scale;
    // Labels and font names come from the file's name, as "font.s" gives
    // "font_glyphs".
    const std::string stem(stemOf(output != "-" ? std::string_view(output) : inputName));
    // Standard output has no name, so the input's is used there. If that is "-" as well, the
    // default name stays.
    if (!stem.empty() && stem != "-") settings.name = stem;
    return settings;
}

}  // namespace

std::optional<LoadedSet> loadInput(const std::string& name, const std::string& from, int at) {
    const formats::Outcome<std::vector<std::uint8_t>> input = readInput(name);
    if (!input.ok()) {
        reportInput(input.problem());
        return std::nullopt;
    }
    formats::Outcome<LoadedSet> loaded =
        loadGlyphs(input.value(), name == "-" ? std::string_view() : name, namedFormat(from), at);
    if (!loaded.ok()) {
        // Named as given: "-" is standard input.
        reportInput(name, loaded.problem().text);
        return std::nullopt;
    }
    // Cut pixels and the reader's notes are reported without failing the load.
    if (loaded.value().cutOutsideCell) reportInput(name, "set pixels outside the 8 x 8 cell were cut");
    for (const std::string& note : loaded.value().notes) reportInput(name, note);
    // The registry's row gives a project's glyphs; the commands that draw
    // or export its screen take the rest.
    if (loaded.value().format == projectRowName) {
        // The value is taken without asking ok(), which relies on loadGlyphs having accepted these
        // same bytes as a project.
        loaded.value().project = std::move(parseProject(input.value()).value());
    }
    return std::move(loaded.value());
}

model::GlyphRange rangeOr(const std::string& text, model::GlyphRange fallback) {
    // Text that does not parse gives the fallback too, without a report.
    return text.empty() ? fallback : parseRange(text).value_or(fallback);
}

ExitStatus exportGlyphsFor(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                           const OutputOptions& options, const std::string& inputFormat, std::string_view inputName,
                           std::vector<std::uint8_t>& bytes) {
    const FileFormat* format = namedFormat(options.to);
    if (format == nullptr && output != "-") format = exportFormatOfName(output);
    // The input's format is used for standard output only. A file whose name tells no format is
    // refused without --to, rather than written in the input's format under a name that does not
    // show it.
    if (format == nullptr && output == "-") format = formatNamed(inputFormat);
    if (format == nullptr) {
        reportOutput(output, "its name tells no format; name one with --to (" + formatNames() + ")");
        return ExitStatus::Usage;
    }
    const ExportSettings settings = settingsOf(options, output, inputName);
    ExportInput input = exportInputOf(set, range, settings);
    // The options change the export input, so they come after it is built and before the writer
    // reads it.
    if (!applyFormatOptions(*format, options, output, input)) return ExitStatus::Usage;
    formats::Outcome<std::vector<std::uint8_t>> written = format->write(input);
    if (!written.ok()) {
        reportOutput(output, written.problem().text);
        return ExitStatus::BadOutput;
    }
    // Filled only on success; after a failure the caller's vector is as it was.
    bytes = std::move(written.value());
    return ExitStatus::Done;
}

ExitStatus writeGlyphs(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                       const OutputOptions& options, const std::string& inputFormat, std::string_view inputName) {
    std::vector<std::uint8_t> bytes;
    // The conversion is complete before writeOutput is called, so glyphs or options that the
    // format refuses never touch the output.
    if (const ExitStatus status = exportGlyphsFor(set, range, output, options, inputFormat, inputName, bytes);
        status != ExitStatus::Done) {
        return status;
    }
    if (const formats::Outcome<void> written = writeOutput(output, bytes); !written.ok()) {
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}
