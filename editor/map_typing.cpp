/*
 * Turns keys and strings into codes painted on map cells at a text cursor kept in state.view.
 * typingKey sorts a key into Backspace, Return, cursor keys or text; text goes to typeText, which
 * decodes it and feeds typeCharacter one character at a time. Cursor moves end in placeTextCursor,
 * whose clamping lets the helpers hand over positions outside the map. Painted cells are gathered
 * in a model::Changed for the caller.
 */
#include "editor/map_typing.h"

#include <algorithm>

#include "model/screen_map.h"
#include "model/typed_codes.h"

namespace {

struct Cursor {
    int column = 0;
    int row = 0;
};

bool lastCell(const EditorState& state, Cursor at) {
    return at.column == state.map.columns - 1 && at.row == state.map.rows - 1;
}

Cursor cursorOf(const EditorState& state) { return {state.view.textCursor.x, state.view.textCursor.y}; }

void moveTo(EditorState& state, Cursor at) { placeTextCursor(state, at.column, at.row); }

// After the last cell of a row comes the first of the next; the last cell
// of the map is where the cursor stays.
Cursor next(const EditorState& state, Cursor at) {
    if (lastCell(state, at)) return at;
    if (at.column + 1 < state.map.columns) return {at.column + 1, at.row};
    return {0, at.row + 1};
}

// The reverse of next: with 40 columns, {0, 3} goes back to {39, 2}. The first cell returns
// itself, which backspace takes as nothing to erase.
Cursor previous(const EditorState& state, Cursor at) {
    if (at.column > 0) return {at.column - 1, at.row};
    if (at.row > 0) return {state.map.columns - 1, at.row - 1};
    return at;
}

// On the last row the cursor goes back to column 0 of that same row.
Cursor nextRow(const EditorState& state, Cursor at) { return {0, std::min(at.row + 1, state.map.rows - 1)}; }

// A table without a code for the space erases with code 0.
std::uint8_t spaceCode(model::TypingTable table) { return model::typedCode(table, U' ').value_or(0); }

// Writes one character; says whether the text may go on.
bool typeCharacter(EditorState& state, model::TypingTable table, char32_t character, model::Changed& changed) {
    const Cursor at = cursorOf(state);
    if (character == U'\n') {
        moveTo(state, nextRow(state, at));
        // Tests the row before the move: with 25 rows, a line feed on row 23 goes on at row 24,
        // while one on row 24 ends the text.
        return at.row + 1 < state.map.rows;
    }
    // Skipped so that a carriage return and line feed together make one line break.
    if (character == U'\r') return true;
    const std::optional<std::uint8_t> code = model::typedCode(table, character);
    if (!code) return true;
    changed |= model::paintMapCell(state.map, at.column, at.row, *code);
    if (lastCell(state, at)) return false;
    moveTo(state, next(state, at));
    return true;
}

model::Changed backspace(EditorState& state) {
    const Cursor at = cursorOf(state);
    const Cursor back = previous(state, at);
    if (back.column == at.column && back.row == at.row) return model::nothing();
    moveTo(state, back);
    return model::paintMapCell(state.map, back.column, back.row, spaceCode(model::typingTableOf(state.set)));
}

void arrow(EditorState& state, int key) {
    const Cursor at = cursorOf(state);
    // Unlike next and previous, the arrows do not wrap: left of column 0 asks for -1 and the clamp
    // gives 0 again.
    if (key == tk::keyLeft) moveTo(state, {at.column - 1, at.row});
    if (key == tk::keyRight) moveTo(state, {at.column + 1, at.row});
    if (key == tk::keyUp) moveTo(state, {at.column, at.row - 1});
    if (key == tk::keyDown) moveTo(state, {at.column, at.row + 1});
    if (key == tk::keyHome) moveTo(state, {0, at.row});
    if (key == tk::keyEnd) moveTo(state, {state.map.columns - 1, at.row});
}

// Control characters (what Ctrl or Tab give as text) write nothing.
bool printable(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char byte) {
        // A plain char may be signed, and the bytes of a multibyte UTF-8 character would then be
        // negative and pass for control characters.
        const auto value = static_cast<unsigned char>(byte);
        return value < 0x20 || value == 0x7F;
    });
}

}  // namespace

void placeTextCursor(EditorState& state, int column, int row) {
    // Needs a map of at least one column and one row, as std::clamp is undefined when the upper
    // bound is below the lower.
    state.view.textCursor =
        tk::Point{std::clamp(column, 0, state.map.columns - 1), std::clamp(row, 0, state.map.rows - 1)};
    state.view.cursorHidden = false;
}

model::Changed typeText(EditorState& state, std::string_view text) {
    const model::TypingTable table = model::typingTableOf(state.set);
    model::Changed changed;
    // The map may have shrunk since the cursor was placed, and typeCharacter paints at the cursor
    // without checking it.
    placeTextCursor(state, state.view.textCursor.x, state.view.textCursor.y);
    for (const char32_t character : model::decodeUtf8(text)) {
        if (!typeCharacter(state, table, character, changed)) break;
    }
    return changed;
}

bool typesIntoMap(const tk::Event& event) {
    // Return paints nothing yet counts, so a line break does not split a run of typing; arrows,
    // Home and End do not count.
    return event.key == tk::keyBackspace || event.key == tk::keyReturn || (event.key == 0 && printable(event.text));
}

StateChange typingKey(EditorState& state, const tk::Event& event) {
    StateChange change;
    if (event.key == tk::keyBackspace) {
        change.model = backspace(state);
    } else if (event.key == tk::keyReturn) {
        moveTo(state, nextRow(state, cursorOf(state)));
    } else if (event.key != 0) {
        arrow(state, event.key);
    } else if (printable(event.text)) {
        // Text from a key has passed printable, so line feeds reach typeCharacter only when
        // typeText is called directly.
        change.model = typeText(state, event.text);
    }
    return change;
}
