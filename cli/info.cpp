/*
 * Describes a glyph set as text or JSON: its format and codes, blank and repeated glyphs, and the
 * set pixels of each glyph. For a project it adds glyph colours and the screen's settings, and
 * with a map it tells which codes the map uses. Everything is first collected in one record, which
 * either printer then reads, so a new fact has to be added to both printers to show up in both
 * forms.
 */
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/screen_maps.h"
#include "formats/project_file.h"
#include "model/colour_screen.h"

namespace {

struct Repeat {
    int code;
    int of;  // the first code with the same glyph
};

// The ink list starts at the first code of the range, not at code 0, so a code's entry is found at
// code - range.first.
struct Summary {
    std::vector<int> blank;
    std::vector<Repeat> repeats;
    std::vector<int> ink;  // set pixels of each code of the range
};

bool sameGlyph(const model::GlyphBytes& glyphs, int a, int b) {
    for (int row = 0; row < model::glyphRows; ++row) {
        if (model::glyphRow(glyphs, a, row) != model::glyphRow(glyphs, b, row)) return false;
    }
    return true;
}

// Compares each glyph with those before it in the range and stops at the first match, so repeats
// all point to the earliest one: if 32, 160 and 200 are alike, the result is 160 of 32 and 200 of
// 32. Blank glyphs are not exempt and appear among the repeats too. The work grows with the square
// of the range, at most 32640 comparisons for 256 codes.
Summary summarise(const model::GlyphBytes& glyphs, model::GlyphRange range) {
    Summary summary;
    for (int code = range.first; code <= range.last; ++code) {
        int ink = 0;
        for (int row = 0; row < model::glyphRows; ++row) ink += std::popcount(model::glyphRow(glyphs, code, row));
        summary.ink.push_back(ink);
        if (ink == 0) summary.blank.push_back(code);
        for (int earlier = range.first; earlier < code; ++earlier) {
            if (sameGlyph(glyphs, earlier, code)) {
                summary.repeats.push_back({code, earlier});
                break;
            }
        }
    }
    return summary;
}

// Codes 0..255 used by the map's visible cells, by code.
std::vector<bool> codesUsed(const model::ScreenMap& map) {
    std::vector<bool> used(model::glyphCount, false);
    for (int y = 0; y < map.rows; ++y) {
        // The mask keeps the index inside the 256 entries even if a cell holds a larger value;
        // code 321 would count as 65.
        for (int x = 0; x < map.columns; ++x) used[static_cast<std::size_t>(model::mapCell(map, x, y) & 0xFF)] = true;
    }
    return used;
}

// Collects the codes of the range whose flag equals value, in ascending order, as runsOf needs
// them. The range must lie within the flags, since the index is not checked.
std::vector<int> codesWhere(const std::vector<bool>& used, model::GlyphRange range, bool value) {
    std::vector<int> codes;
    for (int code = range.first; code <= range.last; ++code) {
        if (used[static_cast<std::size_t>(code)] == value) codes.push_back(code);
    }
    return codes;
}

// "0-31, 65, 127" for people.
std::string runsOf(const std::vector<int>& codes) {
    if (codes.empty()) return "none";
    std::string text;
    // Each pass takes one run: j moves on while the next code is one higher, then i jumps past it.
    // For 0, 1, 2, 65 the first pass writes "0-2", the second ", 65", and the count makes it "0-2,
    // 65 (4)". Codes out of order would break into needless runs.
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(codes[i]);
        // A run of one code has j equal to i and gets no dash.
        if (j > i) text += "-" + std::to_string(codes[j]);
        i = j + 1;
    }
    return text + " (" + std::to_string(codes.size()) + ")";
}

std::string jsonList(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    return text + "]";
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The cast matters where char is signed: the bytes of an accented letter would be
            // negative there, fall below 0x20 and be escaped wrongly.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Room for the backslash, the u, four digits and the terminator, 7 bytes in all.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Gathers what the printers need. The loaded pointer refers to the set held by runInfo, so a
// record must not outlive that call. The map and the screen are separate because a map given as an
// option can replace the one while the project's screen is still described.
struct Facts {
    std::string file;
    const LoadedSet* loaded;
    Summary summary;
    std::optional<model::ScreenMap> map;
    // A project's: its screen's mode and colours, and the glyphs that carry a colour.
    std::optional<model::ScreenMap> screen;
    std::vector<int> coloured;
};

std::string screenColoursText(const model::ScreenColours& colours) {
    std::string text;
    for (int c = 0; c < model::screenColourCount; ++c) {
        const auto which = static_cast<model::ScreenColour>(c);
        text += (c == 0 ? "" : ", ") + std::string(model::screenColourName(which)) + " " +
                std::to_string(model::screenColour(colours, which));
    }
    return text;
}

// Glyph colours belong to a project even when it has no screen, so they are printed before the
// test for one.
void printProjectText(const Facts& facts) {
    std::printf("glyph colours: %s\n", runsOf(facts.coloured).c_str());
    if (!facts.screen) return;
    std::printf("screen: %s, %dx%d\n", model::screenModeName(facts.screen->mode), facts.screen->columns,
                facts.screen->rows);
    std::printf("screen colours: %s\n", screenColoursText(facts.screen->screen).c_str());
}

// Returns a fragment to be appended inside an open object: it starts with a comma, and its closing
// brace ends the screen, not the whole report.
std::string projectJson(const Facts& facts) {
    std::string text = ",\"glyphColours\":" + jsonList(facts.coloured);
    if (!facts.screen) return text;
    text += ",\"screen\":{\"mode\":" + jsonString(model::screenModeName(facts.screen->mode)) +
            ",\"columns\":" + std::to_string(facts.screen->columns) + ",\"rows\":" + std::to_string(facts.screen->rows);
    for (int c = 0; c < model::screenColourCount; ++c) {
        const auto which = static_cast<model::ScreenColour>(c);
        text += ",\"" + std::string(model::screenColourName(which)) +
                "\":" + std::to_string(model::screenColour(facts.screen->screen, which));
    }
    return text + "}";
}

void printText(const Facts& facts) {
    const model::GlyphRange range = facts.loaded->filled;
    std::printf("file: %s\nformat: %s\n", facts.file.c_str(), facts.loaded->format.c_str());
    std::printf("glyphs: %d (codes %d-%d)\n", range.last - range.first + 1, range.first, range.last);
    std::printf("blank: %s\n", runsOf(facts.summary.blank).c_str());
    std::string repeats;
    for (const Repeat& repeat : facts.summary.repeats) {
        repeats += (repeats.empty() ? "" : ", ") + std::to_string(repeat.code) + " of " + std::to_string(repeat.of);
    }
    std::printf("repeats: %s\n", repeats.empty() ? "none" : repeats.c_str());
    std::printf("ink per glyph:");
    for (int code = range.first; code <= range.last; ++code) {
        // Starts a new line after every 16 glyphs, counted from the first code of the range: codes
        // 33 to 70 give lines starting at 33, 49 and 65.
        if ((code - range.first) % 16 == 0) std::printf("\n%5d:", code);
        std::printf(" %2d", facts.summary.ink[static_cast<std::size_t>(code - range.first)]);
    }
    std::printf("\n");
    if (facts.loaded->project) printProjectText(facts);
    if (!facts.map) return;
    const std::vector<bool> used = codesUsed(*facts.map);
    std::printf("map: %dx%d\n", facts.map->columns, facts.map->rows);
    // Looks at all 256 codes, so it also names codes the map needs but the input did not fill. The
    // line after it keeps to the filled range, where an unused code means a glyph that could be
    // spared.
    std::printf("map uses: %s\n", runsOf(codesWhere(used, {0, model::glyphCount - 1}, true)).c_str());
    std::printf("glyphs the map never uses: %s\n", runsOf(codesWhere(used, range, false)).c_str());
}

// The object is left open while the optional project and map parts are appended, and the final
// printf closes it.
void printJson(const Facts& facts) {
    const model::GlyphRange range = facts.loaded->filled;
    std::string text = "{\"file\":" + jsonString(facts.file) + ",\"format\":" + jsonString(facts.loaded->format) +
                       ",\"glyphs\":" + std::to_string(range.last - range.first + 1) +
                       ",\"first\":" + std::to_string(range.first) + ",\"blank\":" + jsonList(facts.summary.blank) +
                       ",\"repeats\":[";
    for (std::size_t i = 0; i < facts.summary.repeats.size(); ++i) {
        text += (i == 0 ? "{" : ",{") + std::string("\"code\":") + std::to_string(facts.summary.repeats[i].code) +
                ",\"of\":" + std::to_string(facts.summary.repeats[i].of) + "}";
    }
    text += "],\"ink\":" + jsonList(facts.summary.ink);
    if (facts.loaded->project) text += projectJson(facts);
    if (facts.map) {
        const std::vector<bool> used = codesUsed(*facts.map);
        text += ",\"map\":{\"columns\":" + std::to_string(facts.map->columns) +
                ",\"rows\":" + std::to_string(facts.map->rows) +
                ",\"used\":" + jsonList(codesWhere(used, {0, model::glyphCount - 1}, true)) +
                ",\"unused\":" + jsonList(codesWhere(used, range, false)) + "}";
    }
    std::printf("%s}\n", text.c_str());
}

}  // namespace

// The facts about the glyphs come first, then those of a project, then a map given as an option.
// That order lets the option override the project's own map.
ExitStatus runInfo(const InfoOptions& options) {
    const std::optional<LoadedSet> loaded = loadInput(options.input, options.from);
    if (!loaded) return ExitStatus::BadInput;
    Facts facts{options.input == "-" ? "standard input" : options.input,
                &*loaded,
                summarise(loaded->set.glyphs, loaded->filled),
                std::nullopt,
                std::nullopt,
                {}};
    if (loaded->project) {
        model::CharacterSet set;
        model::ScreenMap map;
        // The project is applied to a scratch set and map; the summary keeps to the glyphs as they
        // were loaded.
        formats::applyProject(*loaded->project, set, map);
        for (int code = 0; code < model::glyphCount; ++code) {
            if (set.glyphColoured.test(static_cast<std::size_t>(code))) facts.coloured.push_back(code);
        }
        // The project's screen serves twice, as the screen to describe and as the map whose codes
        // are counted. Without a screen both stay empty, although map then still holds what
        // applyProject left in it.
        if (loaded->project->screen) facts.screen = facts.map = map;
    }
    if (!options.map.empty()) {
        // Replaces only the map, so the report still shows the project's own mode and screen
        // colours. If the map fails to load, nothing is printed, not even the facts already
        // gathered.
        facts.map = loadMap(options.map, options.mapSize);
        if (!facts.map) return ExitStatus::BadInput;
    }
    if (options.json) {
        printJson(facts);
    } else {
        printText(facts);
    }
    return ExitStatus::Done;
}
