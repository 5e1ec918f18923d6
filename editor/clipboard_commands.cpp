#include "editor/clipboard_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/messages.h"
#include "editor/widget_values.h"
#include "formats/glyph_numbers.h"
#include "formats/png_sheet.h"
#include "model/set_edits.h"
#include "toolkit/toolkit.h"

namespace {

using Rows = std::vector<std::uint8_t>;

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

std::optional<Rows> ownGlyphs() {
    const std::optional<std::string> bytes = tk::clipboardBytes(glyphsClipboardType);
    if (!bytes || bytes->size() % model::glyphRows != 0) return std::nullopt;
    return Rows(bytes->begin(), bytes->end());
}

std::optional<Rows> textGlyphs() {
    const std::optional<std::string> text = tk::clipboardText();
    if (!text) return std::nullopt;
    GlyphNumbers numbers = parseGlyphNumbers(*text);
    if (!numbers.ok()) return std::nullopt;
    return std::move(numbers.bytes);
}

std::optional<Rows> pictureGlyphs() {
    const std::optional<Raster> picture = tk::clipboardPicture();
    if (!picture) return std::nullopt;
    ReadResult cells = readPictureCells(picture->pixels, static_cast<std::uint32_t>(picture->width),
                                        static_cast<std::uint32_t>(picture->height));
    if (!cells.ok()) return std::nullopt;
    return std::move(cells.glyphs);
}

std::optional<Rows> clipboardGlyphs() {
    if (std::optional<Rows> rows = ownGlyphs()) return rows;
    if (std::optional<Rows> rows = textGlyphs()) return rows;
    return pictureGlyphs();
}

}  // namespace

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
    const std::optional<Rows> rows = clipboardGlyphs();
    if (!rows || rows->empty()) {
        report(Failure::NoGlyphsToPaste);
        return model::nothing();
    }
    return model::writeGlyphs(state.set.glyphs, state.currentCode, *rows);
}
