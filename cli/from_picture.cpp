/*
 * Converts a picture into a character set and a screen map, writes the outputs asked for and
 * reports how well the conversion fitted. The options are checked before any file is read. A set
 * may be loaded as the starting point; the conversion is computed from it and then applied to it
 * and to a fresh map, and those two feed the output files. The report comes last, built from the
 * conversion itself, so a failed write ends the run without one.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "formats/picture_file.h"
#include "formats/project_file.h"
#include "formats/screen_files.h"
#include "model/picture_conversion.h"

namespace {

// As many clashes as a reader takes in; the count says the rest.
constexpr std::size_t clashesShown = 20;

// The mask drops the top byte, so the text has six digits and fits the buffer with its terminator:
// 0xFF12AB34 gives "12AB34".
std::string hexColour(std::uint32_t rrggbb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rrggbb & 0xFFFFFF);
    return text;
}

struct NamedValue {
    std::string name;
    std::string value;
};

// The screen colours as render takes them: --ink and --paper for Plain, the
// mode's screen colours for the others.
std::vector<NamedValue> reportedColours(const model::Conversion& conversion) {
    const model::ScreenMode mode = conversion.map.mode;
    if (mode == model::ScreenMode::Plain) {
        return {{"ink", hexColour(model::rrggbbOf(conversion.ink))},
                {"paper", hexColour(model::rrggbbOf(conversion.paper))}};
    }
    std::vector<model::ScreenColour> shown;
    // A mode that matches none of these tests leaves the list empty, and the text report then
    // omits its colours line.
    if (mode == model::ScreenMode::C64Hires || mode == model::ScreenMode::C64Multicolour) {
        shown.push_back(model::ScreenColour::Background);
    }
    if (mode == model::ScreenMode::C64Multicolour) {
        shown.push_back(model::ScreenColour::Multicolour1);
        shown.push_back(model::ScreenColour::Multicolour2);
    }
    if (mode == model::ScreenMode::C64ExtendedBackground) {
        // Relies on the values 0 to 3 of ScreenColour being the four colours to show, so
        // reordering that enum would change this report.
        for (int c = 0; c < 4; ++c) shown.push_back(static_cast<model::ScreenColour>(c));
    }
    std::vector<NamedValue> colours;
    colours.reserve(shown.size());
    for (model::ScreenColour which : shown) {
        colours.push_back(
            {model::screenColourName(which), std::to_string(model::screenColour(conversion.map.screen, which))});
    }
    return colours;
}

// Clash colours are RGB values in Plain mode and colour numbers in the others. In JSON the hex
// form needs quotes, as FF8000 is no JSON number, while a colour number can stand bare.
std::string clashColour(const model::Conversion& conversion, std::uint32_t colour, bool json) {
    if (conversion.map.mode != model::ScreenMode::Plain) return std::to_string(colour);
    return json ? "\"" + hexColour(colour) + "\"" : hexColour(colour);
}

// The JSON is put together by hand and nothing is escaped, so mode and colour names must not
// contain quotes or backslashes. Everything goes on one line.
std::string jsonReport(const model::Conversion& conversion) {
    std::string text = "{\"mode\":\"" + std::string(model::screenModeName(conversion.map.mode)) +
                       "\",\"columns\":" + std::to_string(conversion.map.columns) +
                       ",\"rows\":" + std::to_string(conversion.map.rows) +
                       ",\"glyphs\":" + std::to_string(conversion.glyphsUsed) +
                       ",\"firstCode\":" + std::to_string(conversion.firstCode) + ",\"colours\":{";
    const bool plain = conversion.map.mode == model::ScreenMode::Plain;
    std::string separator;
    for (const NamedValue& colour : reportedColours(conversion)) {
        // In Plain mode the values are hex text and need quotes; in the other modes they are
        // decimal numbers.
        text += separator + "\"" + colour.name + "\":" + (plain ? "\"" + colour.value + "\"" : colour.value);
        separator = ",";
    }
    text += "},\"cellsChanged\":" + std::to_string(conversion.cellsChanged) +
            ",\"pixelsChanged\":" + std::to_string(conversion.pixelsChanged) +
            ",\"lossless\":" + (conversion.lossless ? "true" : "false") + ",\"clashes\":[";
    // The array stops at clashesShown while clashCount below gives the full number: 25 clashes
    // yield 20 entries and a count of 25.
    for (std::size_t i = 0; i < conversion.clashes.size() && i < clashesShown; ++i) {
        const model::Clash& clash = conversion.clashes[i];
        // The std::string is needed: without it both sides of the plus would be character
        // pointers, which cannot be added.
        text += std::string(i > 0 ? "," : "") + "{\"column\":" + std::to_string(clash.column) +
                ",\"row\":" + std::to_string(clash.row) + ",\"colours\":[";
        for (std::size_t c = 0; c < clash.colours.size(); ++c) {
            text += (c > 0 ? "," : "") + clashColour(conversion, clash.colours[c], true);
        }
        text += "]}";
    }
    return text + "],\"clashCount\":" + std::to_string(conversion.clashes.size()) + "}\n";
}

// The colours are written as options, such as " --ink FFFFFF --paper 000000", so that they can be
// copied into another command.
std::string textReport(const model::Conversion& conversion) {
    std::string text = std::string(model::screenModeName(conversion.map.mode)) + ", " +
                       std::to_string(conversion.map.columns) + " x " + std::to_string(conversion.map.rows) +
                       " cells, " + std::to_string(conversion.glyphsUsed) + " glyphs\n";
    std::string colours;
    for (const NamedValue& colour : reportedColours(conversion)) colours += " --" + colour.name + " " + colour.value;
    if (!colours.empty()) text += "colours:" + colours + "\n";
    text += std::to_string(conversion.cellsChanged) + " cells changed, " + std::to_string(conversion.pixelsChanged) +
            " pixels changed\n";
    for (std::size_t i = 0; i < conversion.clashes.size() && i < clashesShown; ++i) {
        const model::Clash& clash = conversion.clashes[i];
        text += "clash at column " + std::to_string(clash.column) + ", row " + std::to_string(clash.row) + ":";
        for (std::uint32_t colour : clash.colours) text += " " + clashColour(conversion, colour, false);
        text += "\n";
    }
    // With 23 clashes, 20 get a line of their own and this adds "and 3 more clashes".
    if (conversion.clashes.size() > clashesShown) {
        text += "and " + std::to_string(conversion.clashes.size() - clashesShown) + " more clashes\n";
    }
    return text;
}

// An empty name means the output was not asked for, which counts as success. A failed write is
// reported here, so the caller has only to choose the status.
bool writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (name.empty()) return true;
    const formats::Outcome<void> written = writeOutput(name, bytes);
    if (!written.ok()) reportOutput(written.problem());
    return written.ok();
}

// Writes the glyphs, the screen codes, the colours and the project in that order and stops at the
// first failure. Outputs written before that point stay on disk.
ExitStatus writeResults(const FromPictureOptions& options, const model::CharacterSet& set,
                        const model::ScreenMap& map) {
    OutputOptions out;
    out.to = options.to;
    // The whole set is written, not just the glyphs the picture used, so codes kept from a loaded
    // set are in the output as well.
    const ExitStatus glyphs = writeGlyphs(set, {0, model::glyphCount - 1}, options.output, out, "raw", options.picture);
    if (glyphs != ExitStatus::Done) return glyphs;
    if (!writeBytes(options.map, formats::screenCodeBytes(map)) ||
        !writeBytes(options.colourMap, formats::screenColourBytes(map))) {
        return ExitStatus::BadOutput;
    }
    if (options.project.empty()) return ExitStatus::Done;
    const formats::Outcome<void> saved = formats::saveProject(options.project, set, map);
    if (saved.ok()) return ExitStatus::Done;
    reportOutput(saved.problem());
    return ExitStatus::BadOutput;
}

// Both ways to fail, reading the file and decoding it, are reported here with their own text; an
// empty result tells the caller to end without a further message.
std::optional<model::Picture> loadPicture(const std::string& name) {
    const formats::Outcome<std::vector<std::uint8_t>> read = readInput(name);
    if (!read.ok()) {
        reportInput(read.problem());
        return std::nullopt;
    }
    formats::Outcome<model::Picture> picture = formats::readPicture(read.value());
    if (!picture.ok()) {
        reportInput(name, picture.problem().text);
        return std::nullopt;
    }
    // Moved out to spare a copy of the picture, which is why the outcome above is not const.
    return std::move(picture.value());
}

}  // namespace

ExitStatus runFromPicture(const FromPictureOptions& options) {
    // The mode stays unset for "auto"; any other name is looked up below.
    model::ConversionOptions asked{std::nullopt, options.at, options.max, options.keepSet};
    if (options.mode != "auto") asked.mode = model::screenModeNamed(options.mode);
    // Checked before the set and the picture are opened, so a wrong option ends as Usage even when
    // the files are unreadable too.
    if (const std::optional<std::string> problem = model::conversionOptionsProblem(asked)) {
        reportInput(options.picture, *problem);
        return ExitStatus::Usage;
    }
    model::CharacterSet set;
    if (!options.set.empty()) {
        ExitStatus failure = ExitStatus::BadInput;
        // The failure status comes from loadInput, so a problem with the set can end in something
        // other than BadInput.
        const std::optional<LoadedSet> loaded = loadInput(options.set, "", {}, failure);
        if (!loaded) return failure;
        set = loaded->set;
    }
    const std::optional<model::Picture> picture = loadPicture(options.picture);
    if (!picture) return ExitStatus::BadInput;
    // The conversion sees the set as loaded. The set and map take on the result in
    // applyConversion, which must therefore run before writeResults.
    const model::Conversion conversion = model::convertPicture(*picture, asked, set);
    model::ScreenMap map = model::startingMap();
    model::applyConversion(conversion, set, map);
    const ExitStatus written = writeResults(options, set, map);
    if (written != ExitStatus::Done) return written;
    const std::string report = options.json ? jsonReport(conversion) : textReport(conversion);
    // When glyphs or map bytes go to standard output, the report moves to standard error, as its
    // text would otherwise be mixed into the data.
    const bool outputsOnStandardOutput = options.output == "-" || options.map == "-" || options.colourMap == "-";
    std::fputs(report.c_str(), outputsOnStandardOutput ? stderr : stdout);
    return ExitStatus::Done;
}
