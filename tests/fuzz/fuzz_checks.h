#pragma once

#include <cstdlib>
#include <span>

#include "formats/glyph_data.h"

// What every reader promises for any input: whole glyphs, at most 256, or an
// error and no glyphs. A broken promise aborts, which the fuzzer reports.
inline void checkReadResult(const ReadResult& result) {
    bool wholeGlyphs = !result.glyphs.empty() && result.glyphs.size() % glyphBytes == 0 &&
                       result.glyphs.size() <= maxGlyphs * glyphBytes;
    if (result.ok() ? !wholeGlyphs : !result.glyphs.empty()) std::abort();
}

// Writing what was read and reading it again gives the same glyphs first.
inline void checkRoundTrip(const ReadResult& result, WriteResult (*write)(const ExportInput&),
                           ReadResult (*read)(std::span<const std::uint8_t>)) {
    if (!result.ok()) return;
    ExportInput input;
    input.glyphs = result.glyphs;
    WriteResult written = write(input);
    if (!written.ok()) std::abort();
    ReadResult again = read(written.bytes);
    if (!again.ok() || again.glyphs.size() < result.glyphs.size()) std::abort();
    for (std::size_t i = 0; i < result.glyphs.size(); ++i) {
        if (again.glyphs[i] != result.glyphs[i]) std::abort();
    }
}
