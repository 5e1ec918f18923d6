/*
 * Counts the glyphs of an export and refuses a run that is empty, ragged or ends past code 255.
 */
#include "formats/glyph_data.h"

std::size_t glyphCount(const ExportInput& input) { return input.glyphs.size() / glyphBytes; }

std::string checkExportInput(const ExportInput& input) {
    if (input.glyphs.empty()) return "There are no glyphs to write.";
    if (input.glyphs.size() % glyphBytes != 0) return "The glyph data is not a whole number of glyphs.";
    // From code 200 at most 56 glyphs fit: 200 + 56 = 256.
    if (input.firstCode < 0 || static_cast<std::size_t>(input.firstCode) + glyphCount(input) > maxGlyphs) {
        return "The glyphs do not fit in the codes 0 to 255.";
    }
    return {};
}
