#include "model/builtin_sets.h"

#include <algorithm>

#include "editor/refresh.h"
#include "model/glyph_tables.h"

namespace {

const BuiltInSet sets[] = {
    {25, "IBM PC CGA", cgaGlyphs, false, rgb(255, 255, 255), rgb(0, 0, 0)},
    {26, "C64 CAPS", c64Glyphs, false, rgb(112, 109, 235), rgb(46, 44, 155)},
    {27, "Atari XL", atariGlyphs, true, rgb(97, 174, 253), rgb(1, 78, 157)},
    {28, "IBM PC 866", cp866Glyphs, false, rgb(255, 255, 255), rgb(0, 0, 0)},
    {29, "ZX Spectrum", zxSpectrumGlyphs, false, rgb(0, 0, 0), rgb(203, 203, 203)},
    {30, "ZX80", zx80Glyphs, true, rgb(0, 0, 0), rgb(255, 255, 255)},
    {31, "Microsha(USSR)", microshaGlyphs, true, rgb(255, 255, 255), rgb(0, 0, 0)},
    {32, "Jupiter Ace", jupiterAceGlyphs, true, rgb(255, 255, 255), rgb(0, 0, 0)},
};

}  // namespace

const BuiltInSet* builtInSet(int command) {
    const auto found = std::find_if(std::begin(sets), std::end(sets),
                                    [command](const BuiltInSet& set) { return set.command == command; });
    return found == std::end(sets) ? nullptr : found;
}

void loadBuiltInSet(EditorState& state, int command) {
    const BuiltInSet* set = builtInSet(command);
    if (set == nullptr) return;
    const std::size_t size = set->table.size();
    std::copy(set->table.begin(), set->table.end(), state.glyphBuffer.begin());
    if (set->inverseCopies) {
        for (std::size_t i = 0; i < size; ++i) {
            state.glyphBuffer[size + i] = static_cast<std::uint8_t>(~state.glyphBuffer[i]);
        }
    }
    state.inkColour = set->ink;
    state.paperColour = set->paper;
    refreshAll(state);
}
