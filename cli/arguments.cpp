/*
 * Turns the text of command-line options into checked values and words the complaint for text that
 * does not fit. The parsers return an empty optional on bad input and print nothing. The matching
 * problem functions run the same parser and return an empty string for good text, so a check and a
 * later parse agree on what is valid. Plain numbers share one helper with an upper limit, and
 * transform names come from one table that serves both parsing and messages.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "formats/c64_program.h"
#include "model/screen_map.h"

namespace {

struct NamedTransform {
    std::string_view name;
    model::GlyphTransform transform;
};

// Both parseTransforms and transformNames read this table, so a new entry is accepted and listed
// at once; the array size has to grow with it.
constexpr std::array<NamedTransform, 8> transforms{{
    {"invert", model::GlyphTransform::Invert},
    {"clear", model::GlyphTransform::Clear},
    {"mirror-left-right", model::GlyphTransform::RevertLeftRight},
    {"mirror-up-down", model::GlyphTransform::RevertUpDown},
    {"shift-left", model::GlyphTransform::ShiftLeft},
    {"shift-right", model::GlyphTransform::ShiftRight},
    {"shift-up", model::GlyphTransform::ShiftUp},
    {"shift-down", model::GlyphTransform::ShiftDown},
}};

// A whole number in decimal, or hex after "0x" or "$", from 0 to largest.
std::optional<int> parseNumber(std::string_view text, int largest) {
    // from_chars does not accept a base prefix, so it is stripped here and only selects the base:
    // "$1F" and "0x1F" both give 31.
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with('$')) {
        text.remove_prefix(1);
        base = 16;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Requires the whole text to be used, which refuses "12a", where from_chars stops at the
    // letter. The empty test catches a bare "$", and the sign test is needed because from_chars
    // reads "-5" into an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > largest) {
        return std::nullopt;
    }
    return value;
}

// An empty result means no problem, so callers can use the string as both verdict and message.
std::string problemUnless(bool good, const std::string& text, std::string_view wanted) {
    return good ? std::string() : "'" + text + "' is not " + std::string(wanted);
}

}  // namespace

std::optional<model::GlyphRange> parseRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    // Without a dash, find returns npos and substr takes the whole text, so "65" becomes both ends
    // of the range. "$41-$5A" gives 65 and 90, while "5-" and "-5" fail on their empty half.
    const std::optional<int> first = parseNumber(text.substr(0, dash), model::glyphCount - 1);
    const std::optional<int> last =
        dash == std::string_view::npos ? first : parseNumber(text.substr(dash + 1), model::glyphCount - 1);
    if (!first || !last) return std::nullopt;
    return model::rangeBetween(*first, *last);
}

std::optional<std::uint32_t> parseColour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length is checked after the optional # is gone, so "#FF8000" passes and the short form
    // "FFF" does not. Full consumption also refuses "0x1234", which has six characters but stops
    // at the x.
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<MapSize> parseMapSize(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    // The first x is the separator, so a hex prefix on the columns would be split in the wrong
    // place and is refused up front.
    if (cross == std::string_view::npos || text.starts_with('$') || text.starts_with("0x")) return std::nullopt;
    const std::optional<int> columns = parseNumber(text.substr(0, cross), model::mapMaxColumns);
    const std::optional<int> rows = parseNumber(text.substr(cross + 1), model::mapMaxRows);
    // parseNumber admits zero, but a map needs at least one column and one row.
    if (!columns || !rows || *columns == 0 || *rows == 0) return std::nullopt;
    return MapSize{*columns, *rows};
}

std::optional<model::ScreenMode> parseScreenMode(std::string_view text) { return model::screenModeNamed(text); }

std::optional<std::uint8_t> parseScreenColour(std::string_view text) {
    const std::optional<int> number = parseNumber(text, model::c64ColourCount - 1);
    if (!number) return std::nullopt;
    return static_cast<std::uint8_t>(*number);
}

std::optional<std::uint16_t> parseAddress(std::string_view text) { return parseLoadAddress(text); }

std::optional<std::size_t> parseOffset(std::string_view text) {
    // The limit itself is allowed and equals 16777216, the number quoted in offsetProblem, so the
    // two change together.
    constexpr int largestOffset = 16 * 1024 * 1024;
    const std::optional<int> offset = parseNumber(text, largestOffset);
    if (!offset) return std::nullopt;
    return static_cast<std::size_t>(*offset);
}

// Keeps the order and any repeats of the names. One unknown name discards the whole list, and so
// does an empty one, as in "invert,,clear", after a trailing comma or in empty text.
std::optional<std::vector<model::GlyphTransform>> parseTransforms(std::string_view text) {
    std::vector<model::GlyphTransform> found;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const auto* named = std::find_if(transforms.begin(), transforms.end(),
                                         [name](const NamedTransform& t) { return t.name == name; });
        if (named == transforms.end()) return std::nullopt;
        found.push_back(named->transform);
        // The last name has no comma after it; returning here also keeps npos + 1 from being used
        // as a length.
        if (comma == std::string_view::npos) return found;
        text.remove_prefix(comma + 1);
    }
}

std::string transformNames() {
    std::string names;
    for (const NamedTransform& t : transforms) names += (names.empty() ? "" : ", ") + std::string(t.name);
    return names;
}

std::string rangeProblem(const std::string& text) {
    return problemUnless(parseRange(text).has_value(), text, "a code or a range A-B of codes from 0 to 255");
}

std::string colourProblem(const std::string& text) {
    return problemUnless(parseColour(text).has_value(), text, "a colour RRGGBB in hex");
}

// The limits in this message are written out, while the parser uses mapMaxColumns and mapMaxRows,
// so a change to those needs a change here.
std::string mapSizeProblem(const std::string& text) {
    return problemUnless(parseMapSize(text).has_value(), text, "a map size CxR of 1-81 columns and 1-51 rows");
}

std::string transformsProblem(const std::string& text) {
    return problemUnless(parseTransforms(text).has_value(), text, "a list of " + transformNames());
}

// The option brings its own test and its own wording, so this check needs no knowledge of the
// format.
std::string formatOptionProblem(const FormatOption& option, const std::string& text) {
    return problemUnless(option.valid(text), text, option.wanted);
}

// The mode names are spelled out here, apart from the lookup in model::screenModeNamed, and have
// to be kept in step with it.
std::string screenModeProblem(const std::string& text) {
    return problemUnless(parseScreenMode(text).has_value(), text,
                         "a mode: plain, c64-hires, c64-multicolour, c64-ecm or zx");
}

std::string screenColourProblem(const std::string& text) {
    return problemUnless(parseScreenColour(text).has_value(), text, "a colour number from 0 to 15");
}

std::string addressProblem(const std::string& text) {
    return problemUnless(parseAddress(text).has_value(), text, "an address from 0 to 65535 ($FFFF)");
}

std::string offsetProblem(const std::string& text) {
    return problemUnless(parseOffset(text).has_value(), text, "an offset from 0 to 16777216 ($1000000)");
}
