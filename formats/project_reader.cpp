/*
 * Turns the bytes of a project file into a Project, or into a problem that says what is wrong and
 * where. parseProject parses the JSON, checks the header, then reads glyphs, colours and the
 * optional screen in turn, leaving at the first problem. Glyph colours and screen numbers pass
 * through numberIn and hex text through hexBytes, which settle ranges and spelling in one place. A
 * member left out takes its default, except for the format, the version and the glyphs, which a
 * file must have.
 */
#include <limits>
#include <nlohmann/json.hpp>

#include "formats/glyph_data.h"
#include "formats/project_text.h"

namespace {

using Json = nlohmann::json;
template <typename T>
using Outcome = formats::Outcome<T>;

// The DOM parser of the library, which on a syntax error keeps its place
// rather than throwing.
class PlacedParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit PlacedParser(Json& root) : json_sax_dom_parser(root, false) {}
    // The base class is not virtual: this hides its namesake and is called because sax_parse is a
    // template over the parser's own type. Returning false ends the parse, so the first error is
    // the one kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorAt = position;
        return false;
    }
    std::optional<std::size_t> errorAt;
};

// "line 3, column 7" of the character that the parser counted as the
// position'th, the first being 1.
std::string placeOf(std::span<const std::uint8_t> bytes, std::size_t position) {
    const std::size_t end = std::min(position == 0 ? 0 : position - 1, bytes.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count bytes, so a character of two UTF-8 bytes moves the column on by two.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Outcome<Json> parsedJson(std::span<const std::uint8_t> bytes) {
    Json root;
    PlacedParser parser(root);
    Json::sax_parse(bytes.begin(), bytes.end(), &parser);
    if (!parser.errorAt) return root;
    // Past the last byte: the text ended before the JSON did.
    if (*parser.errorAt > bytes.size()) {
        return readError("The project file is cut short: it ends at " + placeOf(bytes, *parser.errorAt) +
                         " before its JSON does.");
    }
    return readError("The project file is no valid JSON at " + placeOf(bytes, *parser.errorAt) + ".");
}

std::optional<std::int64_t> integerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        // A number above the signed range is held to its maximum rather than wrapped to a
        // negative, so it cannot slip under a range's upper bound. Unsigned is asked first because
        // is_number_integer is true of unsigned values too.
        const auto number = value.get<std::uint64_t>();
        return static_cast<std::int64_t>(std::min<std::uint64_t>(number, std::numeric_limits<std::int64_t>::max()));
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // A float is refused even when it is whole: 8.0 is no integer here.
    return std::nullopt;
}

// The value as JSON on one line, for messages. Invalid UTF-8 is replaced, where dump would by
// default throw; a text of more than 40 bytes keeps 37 and gets three dots.
std::string shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// The value at the path, an integer from low to high, what names it.
Outcome<int> numberIn(const Json& value, const std::string& path, std::int64_t low, std::int64_t high,
                      const char* what) {
    const std::optional<std::int64_t> number = integerOf(value);
    if (!number || *number < low || *number > high) {
        return readError(path + " is " + shown(value) + ", not " + what + " from " + std::to_string(low) + " to " +
                         std::to_string(high) + ".");
    }
    return static_cast<int>(*number);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// count bytes as hex digit pairs, a space between pairs allowed.
bool hexBytes(std::string_view text, std::size_t count, std::vector<std::uint8_t>& into) {
    std::size_t read = 0;
    for (std::size_t at = 0; at < text.size();) {
        // One space is skipped, and just after a pair: a leading, doubled or trailing space fails
        // at the tests below.
        if (text[at] == ' ' && read > 0) ++at;
        if (at + 2 > text.size() || read == count) return false;
        const int high = hexDigit(text[at]);
        const int low = hexDigit(text[at + 1]);
        if (high < 0 || low < 0) return false;
        into.push_back(static_cast<std::uint8_t>(high * 16 + low));
        ++read;
        at += 2;
    }
    return read == count;
}

Outcome<std::uint32_t> rgbIn(const Json& object, const char* key, std::uint32_t otherwise) {
    const auto found = object.find(key);
    if (found == object.end()) return otherwise;
    std::vector<std::uint8_t> bytes;
    // is_string comes first because get_ref throws on a value of another type.
    if (!found->is_string() || !hexBytes(found->get_ref<const std::string&>(), 3, bytes)) {
        return readError(std::string(key) + " is " + shown(*found) + ", not a colour RRGGBB in hex.");
    }
    // The first pair lands in the highest of the three bytes: "FF8000" gives 0xFF0000 | 0x8000 |
    // 0, that is 0xFF8000.
    return std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2];
}

Outcome<std::vector<std::uint8_t>> glyphsIn(const Json& object) {
    const auto found = object.find("glyphs");
    if (found == object.end() || !found->is_array() || found->empty() || found->size() > projectGlyphs) {
        return readError("glyphs is missing or not a list of 1 to 256 glyphs.");
    }
    std::vector<std::uint8_t> glyphs;
    for (std::size_t g = 0; g < found->size(); ++g) {
        const Json& glyph = (*found)[g];
        if (!glyph.is_string() || !hexBytes(glyph.get_ref<const std::string&>(), glyphBytes, glyphs)) {
            return readError("glyphs entry " + std::to_string(g) + " is " + shown(glyph) + ", not eight hex bytes.");
        }
    }
    return glyphs;
}

// Writes into project entry by entry, so after a problem it may be partly filled; parseProject
// then returns the problem and not the project.
Outcome<bool> readGlyphColours(const Json& object, Project& project) {
    const auto found = object.find("glyphColours");
    if (found == object.end()) return true;
    if (!found->is_array() || found->size() > projectGlyphs) {
        return readError("glyphColours is not a list of at most 256 colours.");
    }
    for (std::size_t code = 0; code < found->size(); ++code) {
        const Json& colour = (*found)[code];
        // A null, like a code past the list's end, leaves the entry as Project set it up.
        if (colour.is_null()) continue;
        const Outcome<int> number =
            numberIn(colour, "glyphColours entry " + std::to_string(code), 0, 255, "a colour byte");
        if (!number.ok()) return number.problem();
        project.glyphColours[code] = static_cast<std::uint8_t>(number.value());
    }
    return true;
}

// Rows of cells, top row first, each at most 81 bytes; cells left out are 0.
Outcome<bool> readCells(const Json& screen, const char* key, const char* what, std::vector<std::uint8_t>& cells) {
    const auto found = screen.find(key);
    const std::string path = std::string("screen.") + key;
    if (found == screen.end()) return true;
    if (!found->is_array() || found->size() > projectRows)
        return readError(path + " is not a list of at most 51 rows.");
    for (std::size_t y = 0; y < found->size(); ++y) {
        const Json& row = (*found)[y];
        const std::string rowPath = path + " row " + std::to_string(y);
        if (!row.is_array() || row.size() > projectColumns)
            return readError(rowPath + " is not a list of at most 81 cells.");
        for (std::size_t x = 0; x < row.size(); ++x) {
            const Outcome<int> number = numberIn(row[x], rowPath + ", column " + std::to_string(x), 0, 255, what);
            if (!number.ok()) return number.problem();
            // A row starts at a multiple of projectColumns, however short the rows before it were:
            // with 81 columns, row 2, column 5 is cell 167. cells must already have its full size,
            // since nothing is resized here.
            cells[y * projectColumns + x] = static_cast<std::uint8_t>(number.value());
        }
    }
    return true;
}

Outcome<int> optionalNumber(const Json& object, const std::string& key, int otherwise, int low, int high,
                            const char* what) {
    const auto found = object.find(key);
    if (found == object.end()) return otherwise;
    return numberIn(*found, "screen." + key, low, high, what);
}

Outcome<std::uint8_t> modeIn(const Json& screen) {
    const auto found = screen.find("mode");
    if (found == screen.end()) return std::uint8_t{0};
    for (std::size_t m = 0; m < projectModeNames.size(); ++m) {
        if (found->is_string() && found->get_ref<const std::string&>() == projectModeNames[m]) {
            // The mode is the name's place in projectModeNames, by which projectText finds the
            // name again, so reordering the names changes what a mode number means.
            return static_cast<std::uint8_t>(m);
        }
    }
    return readError("screen.mode is " + shown(*found) +
                     ", not one of \"plain\", \"c64-hires\", \"c64-multicolour\", \"c64-ecm\", \"zx\".");
}

Outcome<ProjectScreen> screenIn(const Json& screen) {
    if (!screen.is_object()) return readError("screen is " + shown(screen) + ", not an object.");
    ProjectScreen read;
    const Outcome<std::uint8_t> mode = modeIn(screen);
    if (!mode.ok()) return mode.problem();
    read.mode = mode.value();
    const Outcome<int> columns = optionalNumber(screen, "columns", read.columns, 1, projectColumns, "a width");
    if (!columns.ok()) return columns.problem();
    const Outcome<int> rows = optionalNumber(screen, "rows", read.rows, 1, projectRows, "a height");
    if (!rows.ok()) return rows.problem();
    read.columns = columns.value();
    read.rows = rows.value();
    for (std::size_t c = 0; c < projectScreenColourNames.size(); ++c) {
        const Outcome<int> colour = optionalNumber(screen, std::string(projectScreenColourNames[c]), 0, 0,
                                                   projectScreenColourLimit, "a colour");
        if (!colour.ok()) return colour.problem();
        read.colours[c] = static_cast<std::uint8_t>(colour.value());
    }
    // Cells are held to projectColumns and projectRows, not to the width and height just read, so
    // cells outside a smaller screen are kept.
    if (Outcome<bool> codes = readCells(screen, "codes", "a code", read.codes); !codes.ok()) return codes.problem();
    if (Outcome<bool> colours = readCells(screen, "colours", "a colour byte", read.colourBytes); !colours.ok()) {
        return colours.problem();
    }
    return read;
}

// The format is checked before the version, so that some other JSON file is called no project
// rather than blamed for its version. parseProject calls this before it reads the other members,
// so a newer layout is reported as newer and not as broken.
Outcome<bool> checkHeader(const Json& root) {
    const std::string notProject = "The file is no tessery project: ";
    if (!root.is_object()) return readError(notProject + "it is no JSON object.");
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != projectFormatName) {
        return readError(notProject + "its format is not \"tessery project\".");
    }
    const auto version = root.find("version");
    const std::optional<std::int64_t> number = version == root.end() ? std::nullopt : integerOf(*version);
    if (!number || *number < 1) return readError("version is missing or not a whole number from 1.");
    if (*number > projectVersion) {
        return readError("The project is of version " + std::to_string(*number) + ", newer than this tessery reads (" +
                         std::to_string(projectVersion) + ").");
    }
    return true;
}

}  // namespace

formats::Outcome<Project> parseProject(std::span<const std::uint8_t> bytes) {
    const Outcome<Json> parsed = parsedJson(bytes);
    if (!parsed.ok()) return parsed.problem();
    const Json& root = parsed.value();
    if (Outcome<bool> header = checkHeader(root); !header.ok()) return header.problem();
    Project project;
    Outcome<std::vector<std::uint8_t>> glyphs = glyphsIn(root);
    if (!glyphs.ok()) return glyphs.problem();
    project.glyphs = std::move(glyphs.value());
    const Outcome<std::uint32_t> ink = rgbIn(root, "ink", project.ink);
    if (!ink.ok()) return ink.problem();
    const Outcome<std::uint32_t> paper = rgbIn(root, "paper", project.paper);
    if (!paper.ok()) return paper.problem();
    project.ink = ink.value();
    project.paper = paper.value();
    if (Outcome<bool> colours = readGlyphColours(root, project); !colours.ok()) return colours.problem();
    // Without the member, project.screen stays as it was made. A null is not the same as a missing
    // member: screenIn refuses it as no object.
    if (const auto screen = root.find("screen"); screen != root.end()) {
        Outcome<ProjectScreen> read = screenIn(*screen);
        if (!read.ok()) return read.problem();
        project.screen = std::move(read.value());
    }
    return project;
}
