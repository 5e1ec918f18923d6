/*
 * Copies raw glyph bytes between files and a character set in memory, and shapes the names such
 * files are saved under. Reading changes the set as its last step, so each failure returns before
 * a glyph is touched. Writing takes its range out of the set without checking it and hands the
 * copy to saveWholeFile.
 */
#include "formats/font_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace formats {

namespace {

bool onlySpaces(const std::string& name) {
    // An empty name passes too, since all_of holds for an empty range.
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

}  // namespace

Outcome<model::Changed> readFontFile(const std::string& name, model::GlyphBytes& glyphs, int firstCode) {
    if (onlySpaces(name)) return Problem{ProblemKind::BlankName, "is a blank name", name};
    const std::int64_t size = files::fileSize(name);
    if (size <= 0) return Problem{ProblemKind::NoFile, "does not exist, is empty or is a folder", name};
    const std::size_t start = model::glyphOffset(firstCode);
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(size, model::setBytes - static_cast<std::int64_t>(start)));
    // Read into a scratch buffer first, so that a read that fails halfway
    // leaves the set as it was.
    std::vector<std::uint8_t> scratch(count);
    const Outcome<std::size_t> read = files::readFileStart(name, scratch);
    if (!read.ok()) return read.problem();
    const std::size_t got = read.value();
    std::copy_n(scratch.begin(), got, glyphs.begin() + static_cast<std::ptrdiff_t>(start));
    // Rounds up, so a glyph that got only some of its rows counts: 12 bytes from glyph 2 on give
    // (16 + 12 + 7) / 8 - 1 = 3, the glyphs 2 and 3.
    const auto lastCode = static_cast<int>((start + got + model::glyphRows - 1) / model::glyphRows) - 1;
    return model::glyphRange(firstCode, lastCode);
}

Outcome<void> writeFontFile(const std::string& name, const model::GlyphBytes& glyphs, int firstCode,
                            std::int32_t length) {
    const auto start = glyphs.begin() + static_cast<std::ptrdiff_t>(model::glyphOffset(firstCode));
    return files::saveWholeFile(name, std::vector<std::uint8_t>(start, start + length));
}

std::string directoryPart(const std::string& name) {
    const std::size_t last = name.rfind('/');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

std::string withExtension(std::string name, std::string_view extension) {
    // Just the last four characters are compared, so the extension has to be four long and in
    // lower case, as ".prg" is.
    std::string ending = name.size() < 4 ? name : name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending != extension) name += extension;
    return name;
}

}  // namespace formats
