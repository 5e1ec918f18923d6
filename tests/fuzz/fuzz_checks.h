#pragma once

#include <cstdlib>
#include <span>

#include "formats/glyph_data.h"

// What every reader promises for any input: whole glyphs, at most 256, or a
// sentence on what is wrong with the content. A broken promise aborts, which
// the fuzzer reports.
inline void checkRead(const formats::Outcome<GlyphsRead>& result) {
    if (!result.ok()) {
        if (result.problem().kind != formats::ProblemKind::BadContent || result.problem().text.empty()) std::abort();
        return;
    }
    const std::vector<std::uint8_t>& glyphs = result.value().glyphs;
    const bool wholeGlyphs =
        !glyphs.empty() && glyphs.size() % glyphBytes == 0 && glyphs.size() <= maxGlyphs * glyphBytes;
    if (!wholeGlyphs) std::abort();
}

// Writing what was read and reading it again gives the same glyphs first.
inline void checkRoundTrip(const formats::Outcome<GlyphsRead>& result,
                           formats::Outcome<std::vector<std::uint8_t>> (*write)(const ExportInput&),
                           formats::Outcome<GlyphsRead> (*read)(std::span<const std::uint8_t>)) {
    if (!result.ok()) return;
    ExportInput input;
    input.glyphs = result.value().glyphs;
    formats::Outcome<std::vector<std::uint8_t>> written = write(input);
    if (!written.ok()) std::abort();
    formats::Outcome<GlyphsRead> again = read(written.value());
    if (!again.ok() || again.value().glyphs.size() < result.value().glyphs.size()) std::abort();
    for (std::size_t i = 0; i < result.value().glyphs.size(); ++i) {
        if (again.value().glyphs[i] != result.value().glyphs[i]) std::abort();
    }
}
