/*
 * Copies glyphs to the clipboard and pastes them back as plain glyph rows, one byte a row. Copying
 * builds the forms from one span of the set and hands them over in a single call. Pasting goes
 * through clipboardGlyphs, which brings the form it accepts down to rows or picks the refusal to
 * report, so pasteCommand need not know the source. The set is written only after reading has
 * succeeded, so a refused paste leaves it as it was.
 */
#include "editor/clipboard_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/messages.h"
#include "editor/widget_values.h"
#include "formats/glyph_numbers.h"
#include "formats/import_file.h"
#include "formats/png_sheet.h"
#include "model/set_edits.h"
#include "toolkit/toolkit.h"

namespace {

using Rows = std::vector<std::uint8_t>;

// A line break takes the place of the comma after a glyph's last row. Each half of a byte picks
// its digit: 0x3C gives '3' (0x3C >> 4 = 3) and 'C' (0x3C & 0xF = 12).
std::string glyphLines(std::span<const std::uint8_t> rows) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += "0x";
        text += digits[rows[i] >> 4];
        text += digits[rows[i] & 0xF];
        text += (i + 1) % model::glyphRows == 0 ? '\n' : ',';
    }
    return text;
}

// Bit 7 is the leftmost pixel and glyph n starts at x = 8n: a row of 0x81 in glyph 2 inks x = 16
// and x = 23. Clear bits leave the paper colour the picture was made with.
Raster glyphPicture(const model::CharacterSet& set, std::span<const std::uint8_t> rows) {
    const int count = static_cast<int>(rows.size()) / model::glyphRows;
    Raster picture(count * 8, 8, pixelOf(set.paper));
    const Pixel ink = pixelOf(set.ink);
    for (int glyph = 0; glyph < count; ++glyph) {
        const std::span<const std::uint8_t> glyphBits = rows.subspan(model::glyphOffset(glyph), model::glyphRows);
        for (int row = 0; row < model::glyphRows; ++row) {
            const std::uint8_t bits = glyphBits[static_cast<std::size_t>(row)];
            for (int column = 0; column < 8; ++column) {
                if ((bits >> (7 - column) & 1) != 0) picture.row(row)[glyph * 8 + column] = ink;
            }
        }
    }
    return picture;
}

// What an import reads at most: a paste of more holds no font either.
constexpr std::size_t largestPasteBytes = formats::maxImportBytes;
constexpr int largestPasteSide = static_cast<int>(largestPictureSide);

// Only whole glyphs count as our own form. Empty bytes or a cut glyph give nullopt, which lets
// clipboardGlyphs go on to the text.
std::optional<Rows> ownGlyphs(const std::string& bytes) {
    if (bytes.empty() || bytes.size() % model::glyphRows != 0) return std::nullopt;
    return Rows(bytes.begin(), bytes.end());
}

// The parser's reason for failing is dropped: text without usable numbers is no error here, since
// a picture may still follow.
std::optional<GlyphsRead> textGlyphs(const std::string& text) {
    formats::Outcome<GlyphsRead> numbers = parseGlyphNumbers(text);
    if (!numbers.ok()) return std::nullopt;
    return std::move(numbers.value());
}

std::optional<Rows> pictureGlyphs(const Raster& picture) {
    formats::Outcome<GlyphsRead> cells = readPictureCells(picture.pixels, static_cast<std::uint32_t>(picture.width),
                                                          static_cast<std::uint32_t>(picture.height));
    if (!cells.ok()) return std::nullopt;
    return std::move(cells.value().glyphs);
}

// The rows to paste, or the message that says why there are none.
struct PasteSource {
    Rows rows;
    // Read only when rows is empty, so a successful source may carry this default.
    Failure refusal = Failure::NoGlyphsToPaste;
    // What the user is told after the paste, such as a short last glyph.
    std::vector<std::string> notes{};
};

// EncodedTooLarge is not covered here; the picture branch tests it separately because the two
// cases give different messages there.
bool tooLarge(tk::ClipboardHeld held) { return held == tk::ClipboardHeld::TooLarge; }

// A form too large refuses the whole paste instead of letting the next form
// be tried: that form would paste something other than what was copied,
// and a cut piece of the large one could end inside a glyph.
PasteSource clipboardGlyphs() {
    const tk::ClipboardRead<std::string> own = tk::clipboardBytes(glyphsClipboardType, largestPasteBytes);
    if (tooLarge(own.held)) return {{}, Failure::PasteTooLarge};
    if (std::optional<Rows> rows = ownGlyphs(own.form)) return {std::move(*rows)};
    const tk::ClipboardRead<std::string> text = tk::clipboardText(largestPasteBytes);
    if (tooLarge(text.held)) return {{}, Failure::PasteTooLarge};
    if (text.held == tk::ClipboardHeld::Form) {
        if (std::optional<GlyphsRead> read = textGlyphs(text.form)) {
            return {std::move(read->glyphs), Failure::NoGlyphsToPaste, std::move(read->notes)};
        }
    }
    const tk::ClipboardRead<Raster> picture = tk::clipboardPicture(largestPasteSide, largestPasteBytes);
    if (picture.held == tk::ClipboardHeld::EncodedTooLarge) return {{}, Failure::PasteTooLarge};
    if (tooLarge(picture.held)) return {{}, Failure::PastePictureTooLarge};
    if (picture.held == tk::ClipboardHeld::Form) {
        if (std::optional<Rows> rows = pictureGlyphs(picture.form)) return {std::move(*rows)};
    }
    // No form was usable: empty rows with the default refusal.
    return {};
}

}  // namespace

// range.last is included, hence the + 1 for the end: 65 to 67 copies three glyphs. Copying leaves
// the model alone, so it reports no change.
model::Changed copyCommand(EditorState& state) {
    const model::GlyphRange range = transformRange(state);
    const auto first = state.set.glyphs.begin() + static_cast<std::ptrdiff_t>(model::glyphOffset(range.first));
    const auto last = state.set.glyphs.begin() + static_cast<std::ptrdiff_t>(model::glyphOffset(range.last + 1));
    const std::span<const std::uint8_t> rows(first, last);
    tk::ClipboardForms forms;
    forms.type = std::string(glyphsClipboardType);
    forms.bytes = std::string(rows.begin(), rows.end());
    forms.text = glyphLines(rows);
    forms.picture = glyphPicture(state.set, rows);
    tk::setClipboard(forms);
    return model::nothing();
}

model::Changed pasteCommand(EditorState& state) {
    const PasteSource source = clipboardGlyphs();
    if (source.rows.empty()) {
        report(source.refusal);
        return model::nothing();
    }
    const model::Changed changed = model::writeGlyphs(state.set.glyphs, state.currentCode, source.rows);
    for (const std::string& note : source.notes) reportPasteNote(note);
    return changed;
}
