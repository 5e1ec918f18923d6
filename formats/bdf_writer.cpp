#include <optional>
#include <string>
#include <utility>

#include "formats/bdf.h"

namespace {

std::string familyName(std::string_view name) {
    std::string family;
    for (char c : name) {
        bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                       c == ' ' || c == '.';
        family.push_back(allowed ? c : '_');
    }
    return family.empty() ? "charset" : family;
}

std::string hexByte(std::uint8_t value) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

constexpr int ascent = 7;

// How far the glyph's ink reaches above the baseline, in rows; nothing for a
// code outside the export and for a glyph without ink above the baseline.
std::optional<int> heightAboveBaseline(const ExportInput& input, int code) {
    if (code < input.firstCode || static_cast<std::size_t>(code - input.firstCode) >= glyphCount(input)) {
        return std::nullopt;
    }
    const auto rows = input.glyphs.subspan(static_cast<std::size_t>(code - input.firstCode) * glyphBytes, glyphBytes);
    for (int row = 0; row < ascent; ++row) {
        if (rows[static_cast<std::size_t>(row)] != 0) return ascent - row;
    }
    return std::nullopt;
}

// CAP_HEIGHT and X_HEIGHT as X11's tools define them, from the glyphs of 'X'
// and 'x'; a property the set gives no height for is left out rather than
// guessed.
std::string letterHeights(const ExportInput& input, int& count) {
    std::string text;
    const std::pair<const char*, int> properties[] = {{"CAP_HEIGHT", 'X'}, {"X_HEIGHT", 'x'}};
    for (const auto& [property, code] : properties) {
        if (const std::optional<int> height = heightAboveBaseline(input, code)) {
            text += std::string(property) + " " + std::to_string(*height) + "\n";
            ++count;
        }
    }
    return text;
}

// The header and the properties. The cell is 8 x 8 with the baseline above
// the bottom row (ascent 7, descent 1), at 75 dpi an 8 point font; the
// registry FONTSPECIFIC says the codes are the set's own, not a standard
// encoding.
std::string header(const ExportInput& input) {
    std::string family = familyName(input.name);
    int propertyCount = 17;
    const std::string heights = letterHeights(input, propertyCount);
    std::string text = "STARTFONT 2.1\n";
    text += "FONT -tessery-" + family + "-Medium-R-Normal--8-80-75-75-C-80-FontSpecific-0\n";
    text += "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n";
    text += "STARTPROPERTIES " + std::to_string(propertyCount) + "\n";
    text += "FOUNDRY \"tessery\"\nFAMILY_NAME \"" + family + "\"\n";
    text += "WEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\n";
    text += "PIXEL_SIZE 8\nPOINT_SIZE 80\nRESOLUTION_X 75\nRESOLUTION_Y 75\nSPACING \"C\"\nAVERAGE_WIDTH 80\n";
    text += "CHARSET_REGISTRY \"FontSpecific\"\nCHARSET_ENCODING \"0\"\n";
    text += "FONT_ASCENT 7\nFONT_DESCENT 1\n";
    text += "DEFAULT_CHAR " + std::to_string(input.firstCode) + "\n";
    text += heights;
    text += "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(glyphCount(input)) + "\n";
    return text;
}

std::string glyph(int code, std::span<const std::uint8_t> rows) {
    std::string number = std::to_string(code);
    // SWIDTH is the advance in thousandths of the point size: 8 px at 75 dpi
    // and 8 pt is 8 * 72000 / (8 * 75) = 960.
    std::string text = "STARTCHAR char" + number + "\nENCODING " + number + "\n";
    text += "SWIDTH 960 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n";
    for (std::uint8_t row : rows) text += hexByte(row) + "\n";
    text += "ENDCHAR\n";
    return text;
}

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> writeBdf(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::string text = header(input);
    for (std::size_t i = 0; i < glyphCount(input); ++i) {
        text += glyph(input.firstCode + static_cast<int>(i), input.glyphs.subspan(i * glyphBytes, glyphBytes));
    }
    text += "ENDFONT\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
