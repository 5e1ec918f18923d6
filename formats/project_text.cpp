/*
 * Writes a Project as JSON text by hand, and tells from a file's first bytes whether it is such a
 * text. The layout is fixed: equal projects give equal text, and a glyph or a row of cells takes
 * one line. The helpers append to one string in turn and share out the commas between them, so
 * their order matters. The member names and the order of the mode names must stay those that
 * parseProject reads.
 */
#include "formats/project_text.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "formats/glyph_data.h"

namespace {

using Json = nlohmann::json;

std::string hexByte(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string rgbText(std::uint32_t colour) {
    char text[7];
    // The mask keeps the value to the six digits that fit the buffer: 0xFF102030 becomes "102030".
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFu);
    return text;
}

// "[1, 2, 3]" of a row of cells.
std::string numberRow(const std::vector<std::uint8_t>& values, std::size_t first, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) text += ", ";
        text += std::to_string(values[first + i]);
    }
    return text + "]";
}

void appendGlyphs(std::string& text, const Project& project) {
    text += "  \"glyphs\": [\n";
    // Bytes of an incomplete last glyph are not written: 20 bytes, at 8 a glyph, give two glyphs.
    const std::size_t count = project.glyphs.size() / glyphBytes;
    for (std::size_t g = 0; g < count; ++g) {
        text += "    \"";
        for (std::size_t r = 0; r < glyphBytes; ++r) {
            if (r != 0) text += ' ';
            text += hexByte(project.glyphs[g * glyphBytes + r]);
        }
        text += g + 1 < count ? "\",\n" : "\"\n";
    }
    text += "  ],\n";
}

// Ends without a comma or line break, because a screen may or may not follow: appendScreen starts
// with the comma, and projectText adds the last line break.
void appendGlyphColours(std::string& text, const Project& project) {
    text += "  \"glyphColours\": [";
    for (std::size_t code = 0; code < projectGlyphs; ++code) {
        text += code % 16 == 0 ? "\n    " : " ";
        const std::optional<std::uint8_t>& colour = project.glyphColours[code];
        text += colour ? std::to_string(*colour) : "null";
        if (code + 1 < projectGlyphs) text += ',';
    }
    text += "\n  ]";
}

void appendCells(std::string& text, const char* name, const std::vector<std::uint8_t>& cells, bool last) {
    text += std::string("    \"") + name + "\": [\n";
    // The whole grid is written, whatever the screen's own columns and rows, so cells outside a
    // smaller screen survive saving and reading. cells must hold projectRows * projectColumns
    // bytes.
    for (std::size_t y = 0; y < projectRows; ++y) {
        text += "      " + numberRow(cells, y * projectColumns, projectColumns);
        text += y + 1 < projectRows ? ",\n" : "\n";
    }
    text += last ? "    ]\n" : "    ],\n";
}

void appendScreen(std::string& text, const ProjectScreen& screen) {
    text += ",\n  \"screen\": {\n";
    text += "    \"mode\": \"" + std::string(projectModeNames[screen.mode]) + "\",\n";
    text += "    \"columns\": " + std::to_string(screen.columns) + ",\n";
    text += "    \"rows\": " + std::to_string(screen.rows) + ",\n";
    for (std::size_t c = 0; c < projectScreenColourNames.size(); ++c) {
        text +=
            "    \"" + std::string(projectScreenColourNames[c]) + "\": " + std::to_string(screen.colours[c]) + ",\n";
    }
    appendCells(text, "codes", screen.codes, false);
    appendCells(text, "colours", screen.colourBytes, true);
    text += "  }";
}

}  // namespace

std::string projectText(const Project& project) {
    std::string text = "{\n";
    text += "  \"format\": \"" + std::string(projectFormatName) + "\",\n";
    text += "  \"version\": " + std::to_string(projectVersion) + ",\n";
    text += "  \"ink\": \"" + rgbText(project.ink) + "\",\n";
    text += "  \"paper\": \"" + rgbText(project.paper) + "\",\n";
    appendGlyphs(text, project);
    appendGlyphColours(text, project);
    if (project.screen) appendScreen(text, *project.screen);
    return text + "\n}\n";
}

bool looksLikeProject(std::span<const std::uint8_t> bytes) {
    // At most 256 bytes are looked at, so a long run of white space at the start makes the answer
    // no.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 256));
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos || text[at] != '{') return false;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    // rfind from 0 tests just the start; the 8 below is the length of "format" with its quotes.
    // parseProject takes members in any order, but this test does not, so projectText must go on
    // writing the format first.
    if (at == std::string_view::npos || text.substr(at).rfind("\"format\"", 0) != 0) return false;
    at = text.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || text[at] != ':') return false;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    return at != std::string_view::npos && text.substr(at).rfind("\"tessery project\"", 0) == 0;
}
