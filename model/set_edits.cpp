/*
 * Edits a character set in place, as one block of bytes with eight rows to a glyph. Each edit
 * returns the glyphs it touched, or nothing when it left the set alone, so that a caller can
 * update just those. Glyph codes are taken as valid; the pixel edits check only column and row.
 */
#include "model/set_edits.h"

#include <algorithm>
#include <cstring>

namespace model {

// Glyphs from code upwards move one place up and code becomes blank. For code 255 the length comes
// to 2048 - 8 - 2040 = 0, so it is only cleared.
Changed insertGlyph(GlyphBytes& glyphs, int code) {
    const std::size_t start = glyphOffset(code);
    std::uint8_t* bytes = glyphs.data();
    // The move overlaps upwards, and the old glyph 255 falls off the end.
    std::memmove(bytes + start + glyphRows, bytes + start, setBytes - glyphRows - start);
    std::fill(bytes + start, bytes + start + glyphRows, 0);
    return glyphRange(code, glyphCount - 1);
}

// The later glyphs move one place down and the last becomes blank. Glyph 255 has none after it, so
// the move is skipped.
Changed deleteGlyph(GlyphBytes& glyphs, int code) {
    const std::size_t start = glyphOffset(code);
    std::uint8_t* bytes = glyphs.data();
    if (code < glyphCount - 1) std::memmove(bytes + start, bytes + start + glyphRows, setBytes - glyphRows - start);
    std::fill(bytes + setBytes - glyphRows, bytes + setBytes, 0);
    return glyphRange(code, glyphCount - 1);
}

Changed eraseAll(GlyphBytes& glyphs) {
    glyphs.fill(0);
    return glyphRange(0, glyphCount - 1);
}

Changed copyRange(GlyphBytes& glyphs, GlyphRange source, int destination) {
    if (contains(source, destination)) return nothing();
    // The destination lies outside the source, so copying in ascending order
    // reads every source glyph before a later step could overwrite it.
    int last = destination - 1;
    for (int i = source.first; i <= source.last; ++i) {
        const int target = destination + (i - source.first);
        // Glyphs that would land past the end are dropped: copying 0-9 to 250 writes only 250-255,
        // and last records where it stopped.
        if (target > glyphCount - 1) break;
        std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(i)), glyphRows,
                    glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(target)));
        last = target;
    }
    return glyphRange(destination, last);
}

Changed swapGlyphs(GlyphBytes& glyphs, int a, int b) {
    std::swap_ranges(glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(a)),
                     glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(a + 1)),
                     glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(b)));
    // The two glyphs may lie far apart, so they are reported singly and not as a range.
    Changed changed = oneGlyph(a);
    changed |= oneGlyph(b);
    return changed;
}

Changed copyGlyph(GlyphBytes& glyphs, int source, int target) {
    std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(source)), glyphRows,
                glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(target)));
    return oneGlyph(target);
}

Changed paintPixel(GlyphBytes& glyphs, int code, int column, int row, bool ink) {
    if (column < 0 || column > 7 || row < 0 || row > 7) return nothing();
    // Column 0 is the top bit; column 2 gives 0x20.
    const auto mask = static_cast<std::uint8_t>(0x80u >> column);
    std::uint8_t& byte = glyphRow(glyphs, code, row);
    const auto painted = ink ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    if (painted == byte) return nothing();
    byte = painted;
    return oneGlyph(code);
}

Changed paintPixelPair(GlyphBytes& glyphs, int code, int column, int row, int pair) {
    if (column < 0 || column > 3 || row < 0 || row > 7) return nothing();
    // Four pairs fill a byte, the leftmost in the top two bits. Column 1 gives shift 4, so pair 2
    // clears 0x30 and sets 0x20.
    const int shift = 6 - 2 * column;
    std::uint8_t& byte = glyphRow(glyphs, code, row);
    const auto painted =
        static_cast<std::uint8_t>((byte & ~(3u << shift)) | (static_cast<unsigned>(pair & 3) << shift));
    if (painted == byte) return nothing();
    byte = painted;
    return oneGlyph(code);
}

Changed writeGlyphs(GlyphBytes& glyphs, int code, std::span<const std::uint8_t> rows) {
    // Only whole glyphs that fit are written: 20 rows make two glyphs with four rows left out, and
    // at code 255 just one of them is stored.
    const int count = std::min(static_cast<int>(rows.size()) / glyphRows, glyphCount - code);
    std::copy_n(rows.begin(), static_cast<std::ptrdiff_t>(count) * glyphRows,
                glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(code)));
    return glyphRange(code, code + count - 1);
}

}  // namespace model
