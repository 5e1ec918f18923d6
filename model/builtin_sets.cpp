/*
 * Copies a chosen built-in set's glyphs and colours into the caller's set and reports them as one
 * Changed.
 */
#include "model/builtin_sets.h"

#include <algorithm>

#include "model/glyph_tables.h"

namespace model {

namespace {

// The row for a set is found by the enumerator's value, so the rows must keep the order of
// BuiltIn.
const BuiltInSet sets[] = {
    {BuiltIn::IbmPcCga, cgaGlyphs, false, rgb(255, 255, 255), rgb(0, 0, 0)},
    {BuiltIn::C64Caps, c64Glyphs, false, rgb(112, 109, 235), rgb(46, 44, 155)},
    {BuiltIn::AtariXl, atariGlyphs, true, rgb(97, 174, 253), rgb(1, 78, 157)},
    {BuiltIn::IbmPc866, cp866Glyphs, false, rgb(255, 255, 255), rgb(0, 0, 0)},
    {BuiltIn::ZxSpectrum, zxSpectrumGlyphs, false, rgb(0, 0, 0), rgb(203, 203, 203)},
    {BuiltIn::Zx80, zx80Glyphs, true, rgb(0, 0, 0), rgb(255, 255, 255)},
    {BuiltIn::Microsha, microshaGlyphs, true, rgb(255, 255, 255), rgb(0, 0, 0)},
    {BuiltIn::JupiterAce, jupiterAceGlyphs, true, rgb(255, 255, 255), rgb(0, 0, 0)},
};

}  // namespace

const BuiltInSet& builtInSet(BuiltIn which) { return sets[static_cast<std::size_t>(which)]; }

Changed loadBuiltInSet(CharacterSet& set, BuiltIn which) {
    const BuiltInSet& builtIn = builtInSet(which);
    const std::size_t size = builtIn.table.size();
    std::copy(builtIn.table.begin(), builtIn.table.end(), set.glyphs.begin());
    if (builtIn.inverseCopies) {
        // The inverse is made from the glyphs just copied, so the table may fill at most half the
        // set: 1024 bytes take codes 0 to 127 and their inverse 128 to 255.
        for (std::size_t i = 0; i < size; ++i) set.glyphs[size + i] = static_cast<std::uint8_t>(~set.glyphs[i]);
    }
    set.ink = builtIn.ink;
    set.paper = builtIn.paper;
    const std::size_t written = builtIn.inverseCopies ? 2 * size : size;
    Changed changed = glyphRange(0, static_cast<int>(written / glyphRows) - 1);
    changed.colours = true;
    return changed;
}

}  // namespace model
