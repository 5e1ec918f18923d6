/*
 * Builds the texts that name a code and puts them into the main window's caption and the range
 * labels. The update functions read the state and write to the widgets, so they have to be called
 * again after the code or the range changes.
 */
#include "editor/status_texts.h"

#include <cstdio>

#include "editor/code_page.h"
#include "editor/handles.h"
#include "toolkit/toolkit.h"

std::string codeText(std::uint8_t code) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", code);
    // Two hexadecimal digits at least: code 10 gives "10($0A)", and no character follows it, being
    // below 32.
    std::string text = std::to_string(code) + "($" + hex + ")";
    if (code >= 32) text += "'" + characterOfCode(code) + "'";
    return text;
}

std::string labelText(std::uint8_t code) {
    std::string text = std::to_string(code);
    if (code >= 32) text += ":" + characterOfCode(code);
    return text;
}

std::string rowListing(const model::GlyphBytes& glyphs, int code) {
    std::string listing;
    for (int row = 0; row < 8; ++row) {
        // The comma goes before every row but the first, so none trails.
        if (row > 0) listing += ",";
        listing += std::to_string(model::glyphRow(glyphs, code, row));
    }
    return listing;
}

void updateCaption(const EditorState& state) {
    tk::setWindowCaption(mainWindow, state.baseTitle + " " + codeText(state.currentCode));
}

void updateRangeLabels(const EditorState& state) {
    // The begin label's prefix is one word, unlike its first caption
    // "Begin range:0"; the end label keeps the prefix it was created with.
    tk::setWidgetText(rangeBeginLabel, "BeginRange:" + labelText(static_cast<std::uint8_t>(state.range.begin)));
    tk::setWidgetText(rangeEndLabel, "End range:" + labelText(static_cast<std::uint8_t>(state.range.end)));
}
