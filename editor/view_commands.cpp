/*
 * Carries out the View menu's commands by setting the state and returning a StateChange that tells
 * which parts of the screen are out of date. After a handler, showViewState acts on that change:
 * it resizes the map first, then draws the text cursor, then writes the position line. What was
 * last drawn is kept in state.shown, so that an old outline can be removed. Typing gathers in a
 * run, which endTypingRun turns into a step of the history.
 */
#include "editor/view_commands.h"

#include <optional>
#include <string>

#include "editor/clipboard_commands.h"
#include "editor/handles.h"
#include "editor/map_geometry.h"
#include "editor/map_typing.h"
#include "editor/map_view.h"
#include "editor/run_journal.h"
#include "model/colour_screen.h"
#include "model/screen_map.h"
#include "model/typed_codes.h"
#include "toolkit/toolkit.h"

namespace {

// What may be typed or pasted at once: more than the largest map holds.
constexpr std::size_t largestTypedText = 1 << 20;

StateChange viewChange() {
    StateChange change;
    change.checks = true;
    return change;
}

StateChange mapWindowChange() {
    StateChange change = viewChange();
    change.mapWindow = true;
    return change;
}

}  // namespace

bool zoomIs(const EditorState& state, int zoom) { return state.view.zoom == zoom; }

bool zoomAvailable(const EditorState& state, int zoom) { return state.mapWindowAvailable && zoomFits(state, zoom); }

StateChange mapZoomCommand(EditorState& state, int zoom) {
    // A zoom that is not available returns an empty change, so neither the state nor the screen is
    // touched.
    if (!zoomAvailable(state, zoom)) return {};
    state.view.zoom = zoom;
    return mapWindowChange();
}

StateChange typeIntoMapCommand(EditorState& state) {
    // The run is closed before the mode flips, so that what was typed so far becomes an undo step
    // of its own.
    endTypingRun(state);
    state.view.typing = !state.view.typing;
    placeTextCursor(state, state.view.textCursor.x, state.view.textCursor.y);
    // Leaving the mode gives the keyboard back to the grid and asks for new check marks alone;
    // entering it also has the map window fitted and shown.
    if (!state.view.typing) {
        tk::setFocus(gridCanvas);
        return viewChange();
    }
    tk::setFocus(mapCanvas);
    return mapWindowChange();
}

StateChange showRangeCommand(EditorState& state) {
    state.view.showRange = !state.view.showRange;
    StateChange change = viewChange();
    change.rangeFrame = true;
    return change;
}

StateChange showPositionCommand(EditorState& state) {
    state.view.showPosition = !state.view.showPosition;
    StateChange change = mapWindowChange();
    change.positionLine = true;
    return change;
}

bool mapWindowAvailable(const EditorState& state) { return state.mapWindowAvailable; }

StateChange characterMapCommand(EditorState& state) {
    if (!state.mapWindowAvailable) return {};
    StateChange change;
    change.mapWindow = true;
    return change;
}

StateChange previewTextCommand(EditorState& state) {
    const std::optional<std::string> text = tk::inputDialog("Preview Text", "Text to write into the map:", "");
    // A cancelled dialog and an empty text both change nothing.
    if (!text || text->empty()) return {};
    StateChange change;
    change.model = typeText(state, *text);
    // The text goes into the map even when there is no window to show it in.
    change.mapWindow = state.mapWindowAvailable;
    return change;
}

StateChange pasteOrTypeCommand(EditorState& state) {
    // Both conditions are needed: with typing on, a paste from another window still pastes glyphs.
    if (!state.view.typing || state.commandWindow != mapWindow) return StateChange{pasteCommand(state)};
    const tk::ClipboardRead<std::string> text = tk::clipboardText(largestTypedText);
    if (text.held != tk::ClipboardHeld::Form) return {};
    return StateChange{typeText(state, text.form)};
}

std::string positionText(const EditorState& state) {
    const tk::Point cell = state.view.pointerCell;
    // A negative coordinate means that the pointer is over no cell; the empty text then clears the
    // line.
    if (cell.x < 0 || cell.y < 0) return "";
    // The low byte alone is the code: a cell value of 321 (0x141) would be named as code 65.
    const auto code = static_cast<std::uint8_t>(model::mapCell(state.map, cell.x, cell.y) & 0xFF);
    std::string text =
        "Column " + std::to_string(cell.x) + ", row " + std::to_string(cell.y) + ": code " + std::to_string(code);
    if (const std::optional<char32_t> shown = model::characterOfCode(model::typingTableOf(state.set), code)) {
        text += " \"" + model::encodeUtf8(*shown) + "\"";
    }
    if (model::showsColours(state.map.mode)) {
        text += ", colour " + std::to_string(model::mapColour(state.map, cell.x, cell.y));
    }
    return text;
}

namespace {

void showTextCursor(EditorState& state, bool mapDrawn) {
    const bool wanted = state.view.typing && !state.view.cursorHidden && state.mapWindowAvailable;
    const tk::Point at = state.view.textCursor;
    ShownPictures& shown = state.shown;
    const bool same = shown.textCursorDrawn && shown.textCursorAt.x == at.x && shown.textCursorAt.y == at.y;
    // A wanted outline is left alone if it already stands at the right cell and the map was not
    // drawn over it; an unwanted one needs work only while it is drawn.
    if (wanted ? same && !mapDrawn : !shown.textCursorDrawn) return;
    // When the cursor goes from cell (3, 2) to (4, 2), cell (3, 2) is redrawn without the outline
    // first. If only the map was redrawn, the cell is the same and this step is skipped.
    if (shown.textCursorDrawn && (!same || !wanted)) redrawMapCell(state, shown.textCursorAt, false);
    shown.textCursorDrawn = false;
    if (!wanted) return;
    redrawMapCell(state, at, true);
    // The outline counts as drawn only if the map's picture is current; otherwise the next call
    // tries again.
    shown.textCursorDrawn = shown.mapCurrent;
    shown.textCursorAt = at;
}

}  // namespace

void showViewState(EditorState& state, const StateChange& change, bool mapDrawn) {
    if (change.mapWindow) showResizedMap(state);
    // Resizing counts as drawing the map, so the outline is put back even if the cursor did not
    // move.
    showTextCursor(state, mapDrawn || change.mapWindow);
    if (change.positionLine && state.view.showPosition && state.shown.positionLineMade) {
        tk::setWidgetText(positionLabel, positionText(state));
    }
}

void endTypingRun(EditorState& state) {
    // Without an open run this does nothing, so callers need not check first.
    if (!state.view.typingRun) return;
    state.view.typingRun = false;
    // The step is recorded before the journal is written, so that the journal is given the history
    // with this step.
    model::recordStep(state.history, state.set, state.map);
    journalHistory(state);
}
