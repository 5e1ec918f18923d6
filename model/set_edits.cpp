#include "model/set_edits.h"

#include <algorithm>
#include <cstring>

#include "editor/cell_geometry.h"
#include "editor/menus.h"
#include "editor/messages.h"
#include "editor/numbers.h"
#include "editor/refresh.h"
#include "editor/status_texts.h"
#include "toolkit/toolkit.h"

void insertGlyph(EditorState& state) {
    const std::size_t start = glyphOffset(state.currentCode);
    std::uint8_t* bytes = state.glyphBuffer.data();
    // The move overlaps upwards, and the old glyph 255 falls off the end.
    std::memmove(bytes + start + glyphBytes, bytes + start, setBytes - glyphBytes - start);
    std::fill(bytes + start, bytes + start + glyphBytes, 0);
    refreshAll(state);
}

void deleteGlyph(EditorState& state) {
    const std::size_t start = glyphOffset(state.currentCode);
    std::uint8_t* bytes = state.glyphBuffer.data();
    if (state.currentCode < 255) std::memmove(bytes + start, bytes + start + glyphBytes, setBytes - glyphBytes - start);
    std::fill(bytes + setBytes - glyphBytes, bytes + setBytes, 0);
    refreshAll(state);
}

void eraseCharset(EditorState& state) {
    state.glyphBuffer.fill(0);
    refreshAll(state);
}

void copyRangeToCurrent(EditorState& state) {
    const auto [lo, hi] = sliderRange();
    const int current = state.currentCode;
    if (lo <= current && current <= hi) {
        report(Failure::RangeError);
        return;
    }
    // The current code lies outside lo..hi, so copying in ascending order
    // reads every source glyph before a later step could overwrite it.
    for (int i = lo; i <= hi; ++i) {
        const int destination = current + (i - lo);
        if (destination > 255) break;
        std::copy_n(state.glyphBuffer.begin() + static_cast<std::ptrdiff_t>(glyphOffset(i)), glyphBytes,
                    state.glyphBuffer.begin() + static_cast<std::ptrdiff_t>(glyphOffset(destination)));
    }
    refreshAll(state);
}

void beginDrag(EditorState& state, int x, int y) {
    if (state.dragActive != 0) return;
    // A press on the grid's border, just past the last column or row, lies
    // on no glyph and starts no drag.
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    if (column < 0 || column > 15 || row < 0 || row > 15) return;
    state.dragActive = 1;
    state.dragSource = row * 16 + column;
}

void dropGlyph(EditorState& state, int x, int y) {
    if (state.dragActive != 1) return;
    state.dragActive = 0;
    const int column = cellUnder(x, gridCellSize);
    const int row = cellUnder(y, gridCellSize);
    const int target = row * 16 + column;
    if (target == state.dragSource) return;
    const DragMode mode = dragMode();
    if (column < 0 || column > 15 || row < 0 || row > 15) return;
    std::uint8_t* source = state.glyphBuffer.data() + glyphOffset(state.dragSource);
    std::uint8_t* destination = state.glyphBuffer.data() + glyphOffset(target);
    for (int j = 0; j < glyphBytes; ++j) {
        const std::uint8_t a = source[j];
        const std::uint8_t b = destination[j];
        destination[j] = a;
        if (mode == DragMode::Swap) source[j] = b;
    }
    refreshAll(state);
}

void setBeginRange(const EditorState& state) {
    tk::setSliderPosition(rangeBeginSlider, state.currentCode);
    updateRangeLabels();
}

void setEndRange(const EditorState& state) {
    tk::setSliderPosition(rangeEndSlider, state.currentCode);
    updateRangeLabels();
}

void setDragMode(DragMode mode) { setDragModeChecks(mode == DragMode::Swap); }
