/*
 * Turns file content into a full set of glyphs and a range of such a set into the input of a
 * format's writer. Loading reads the content through the registry, rejects what holds no glyphs
 * and copies the rest into a blank set from a given code on, noting which codes were reached.
 * Exporting takes a view of the set's bytes without copying them.
 */
#include "cli/glyph_sets.h"

#include <algorithm>

namespace {

// Places the bytes from the code at on, clamped to the end of the set, and
// notes the codes they reached.
void place(LoadedSet& loaded, std::span<const std::uint8_t> glyphs, int at) {
    // The code must lie within the set: past its end, the unsigned subtraction in the next step
    // would wrap and the clamp would no longer hold.
    const std::size_t start = model::glyphOffset(at);
    const std::size_t count = std::min(glyphs.size(), model::glyphOffset(model::glyphCount) - start);
    std::copy_n(glyphs.begin(), count, loaded.set.glyphs.begin() + static_cast<std::ptrdiff_t>(start));
    // Rounds up, so a glyph that is only partly there counts as reached. If a glyph has 8 rows, 20
    // bytes placed at code 65 give (20 + 7) / 8 = 3 codes, and filled becomes 65 to 67.
    const auto reached = static_cast<int>((count + model::glyphRows - 1) / model::glyphRows);
    loaded.filled = {at, at + reached - 1};
}

}  // namespace

namespace {

formats::Outcome<LoadedSet> loadedSet(std::span<const std::uint8_t> content, std::string_view fileName,
                                      const FileFormat* from, const ReadSettings& settings, int at) {
    if (content.empty()) return readError("The file is empty.");
    const formats::Outcome<ContentRead> read = readContent(content, fileName, from, settings);
    if (!read.ok()) return read.problem();
    const GlyphsRead& glyphs = read.value().glyphs;
    // Together with a code inside the set, this ensures that at least one byte is placed, so
    // filled never ends before it starts.
    if (glyphs.glyphs.empty()) return readError("The file holds no glyphs.");
    LoadedSet loaded;
    loaded.format = read.value().knownAs;
    loaded.cutOutsideCell = glyphs.cutOutsideCell;
    loaded.notes = glyphs.notes;
    place(loaded, glyphs.glyphs, at);
    return loaded;
}

}  // namespace

// Adds the file name to a problem in one place, whichever step of loadedSet it came from.
formats::Outcome<LoadedSet> loadGlyphs(std::span<const std::uint8_t> content, std::string_view fileName,
                                       const FileFormat* from, const ReadSettings& settings, int at) {
    formats::Outcome<LoadedSet> loaded = loadedSet(content, fileName, from, settings, at);
    if (!loaded.ok()) loaded.problem().file = fileName;
    return loaded;
}

ExportInput exportInputOf(const model::CharacterSet& set, model::GlyphRange range, const ExportSettings& settings) {
    ExportInput input;
    // The range includes its last code, so the length runs to the start of the code after it. For
    // code 255 that is the end of the set.
    input.glyphs = std::span<const std::uint8_t>(set.glyphs)
                       .subspan(model::glyphOffset(range.first),
                                model::glyphOffset(range.last + 1) - model::glyphOffset(range.first));
    input.firstCode = range.first;
    input.ink = settings.ink.value_or(model::rrggbbOf(set.ink));
    input.paper = settings.paper.value_or(model::rrggbbOf(set.paper));
    input.name = settings.name;
    input.scale = settings.scale;
    return input;
}
