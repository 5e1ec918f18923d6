#include "cli/glyph_sets.h"

#include <algorithm>

#include "formats/psf.h"

namespace {

// The name a PSF file is known by; the library's PSF reader takes both
// versions and gzip.
std::string psfVersion(std::span<const std::uint8_t> content) {
    if (hasPsf1Signature(content)) return "psf1";
    if (hasPsf2Signature(content)) return "psf2";
    return "psf (gzip)";
}

// Places the bytes from the code at on, clamped to the end of the set, and
// notes the codes they reached.
void place(LoadedSet& loaded, std::span<const std::uint8_t> glyphs, int at) {
    const std::size_t start = model::glyphOffset(at);
    const std::size_t count = std::min(glyphs.size(), model::glyphOffset(model::glyphCount) - start);
    std::copy_n(glyphs.begin(), count, loaded.set.glyphs.begin() + static_cast<std::ptrdiff_t>(start));
    const auto reached = static_cast<int>((count + model::glyphRows - 1) / model::glyphRows);
    loaded.filled = {at, at + reached - 1};
}

}  // namespace

LoadedSet loadGlyphs(std::span<const std::uint8_t> content, std::string_view fileName,
                     const std::optional<FileFormat>& from, int at) {
    LoadedSet loaded;
    if (content.empty()) {
        loaded.error = "The file is empty.";
        return loaded;
    }
    const FileFormat format = inputFormat(content, fileName, from);
    loaded.format = format.name;
    if (!format.library) {
        place(loaded, content, at);
        return loaded;
    }
    ReadResult read = formatOf(*format.library).read(content);
    if (!read.ok()) {
        loaded.error = read.error;
        return loaded;
    }
    if (*format.library == FormatId::Psf1 || *format.library == FormatId::Psf2) loaded.format = psfVersion(content);
    if (read.glyphs.empty()) {
        loaded.error = "The file holds no glyphs.";
        return loaded;
    }
    loaded.cutOutsideCell = read.cutOutsideCell;
    place(loaded, read.glyphs, at);
    return loaded;
}

ExportResult exportGlyphs(const model::CharacterSet& set, model::GlyphRange range, const FileFormat& format,
                          const ExportSettings& settings) {
    const auto begin = set.glyphs.begin() + static_cast<std::ptrdiff_t>(model::glyphOffset(range.first));
    const auto end = set.glyphs.begin() + static_cast<std::ptrdiff_t>(model::glyphOffset(range.last + 1));
    if (!format.library) return ExportResult{std::vector<std::uint8_t>(begin, end), {}};
    ExportInput input;
    input.glyphs = std::span<const std::uint8_t>(&*begin, static_cast<std::size_t>(end - begin));
    input.firstCode = range.first;
    input.ink = settings.ink.value_or(model::rrggbbOf(set.ink));
    input.paper = settings.paper.value_or(model::rrggbbOf(set.paper));
    input.loadAddress = settings.loadAddress;
    input.name = settings.name;
    input.scale = settings.scale;
    WriteResult written = formatOf(*format.library).write(input);
    return ExportResult{std::move(written.bytes), std::move(written.error)};
}
