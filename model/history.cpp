#include "model/history.h"

#include <algorithm>
#include <cstring>

namespace model {

namespace {

std::vector<GlyphFlip> glyphFlips(const GlyphSet& written, const GlyphBytes& before, const GlyphBytes& after) {
    std::vector<GlyphFlip> flips;
    flips.reserve(written.count());
    for (int code = 0; code < glyphCount; ++code) {
        if (!written.test(static_cast<std::size_t>(code))) continue;
        GlyphFlip flip{static_cast<std::uint8_t>(code), {}};
        std::uint8_t any = 0;
        for (int row = 0; row < glyphRows; ++row) {
            flip.rows[static_cast<std::size_t>(row)] = glyphRow(before, code, row) ^ glyphRow(after, code, row);
            any |= flip.rows[static_cast<std::size_t>(row)];
        }
        if (any != 0) flips.push_back(flip);
    }
    flips.shrink_to_fit();
    return flips;
}

// Blocks of cells that compare equal are skipped whole, since a stroke on
// the map changes a few of its 4,131 cells.
std::vector<CellFlip> cellFlips(const MapCells& before, const MapCells& after) {
    constexpr std::size_t block = 64;
    std::vector<CellFlip> flips;
    for (std::size_t first = 0; first < before.size(); first += block) {
        const std::size_t last = std::min(first + block, before.size());
        if (std::memcmp(&before[first], &after[first], (last - first) * sizeof(before[0])) == 0) continue;
        for (std::size_t index = first; index < last; ++index) {
            if (before[index] != after[index]) {
                flips.push_back({static_cast<std::uint16_t>(index), before[index] ^ after[index]});
            }
        }
    }
    flips.shrink_to_fit();
    return flips;
}

bool empty(const Step& step) { return step.glyphs.empty() && step.cells.empty() && step.ink == 0 && step.paper == 0; }

// Flips the step's bits in the state and in the recorded copy alike.
Changed apply(const Step& step, History& history, CharacterSet& set, ScreenMap& map) {
    Changed changed;
    for (const GlyphFlip& flip : step.glyphs) {
        for (int row = 0; row < glyphRows; ++row) {
            const std::uint8_t bits = flip.rows[static_cast<std::size_t>(row)];
            glyphRow(set.glyphs, flip.code, row) ^= bits;
            glyphRow(history.recordedSet.glyphs, flip.code, row) ^= bits;
        }
        changed.glyphs.set(flip.code);
    }
    for (const CellFlip& flip : step.cells) {
        map.cells[flip.index] ^= flip.code;
        history.recordedCells[flip.index] ^= flip.code;
    }
    set.ink ^= step.ink;
    set.paper ^= step.paper;
    history.recordedSet.ink ^= step.ink;
    history.recordedSet.paper ^= step.paper;
    changed.colours = step.ink != 0 || step.paper != 0;
    changed.mapCells = !step.cells.empty();
    return changed;
}

}  // namespace

void startHistory(History& history, const CharacterSet& set, const ScreenMap& map) {
    history = History{};
    history.recordedSet = set;
    history.recordedCells = map.cells;
}

void noteChange(History& history, const Changed& changed) { history.pending |= changed; }

bool recordStep(History& history, const CharacterSet& set, const ScreenMap& map) {
    const Changed noted = history.pending;
    history.pending = nothing();
    Step step;
    step.glyphs = glyphFlips(noted.glyphs, history.recordedSet.glyphs, set.glyphs);
    if (noted.mapCells) step.cells = cellFlips(history.recordedCells, map.cells);
    if (noted.colours) {
        step.ink = history.recordedSet.ink ^ set.ink;
        step.paper = history.recordedSet.paper ^ set.paper;
    }
    if (empty(step)) return false;
    for (const GlyphFlip& flip : step.glyphs) {
        std::copy_n(set.glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(flip.code)), glyphRows,
                    history.recordedSet.glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(flip.code)));
    }
    for (const CellFlip& flip : step.cells) history.recordedCells[flip.index] = map.cells[flip.index];
    history.recordedSet.ink = set.ink;
    history.recordedSet.paper = set.paper;
    history.steps.resize(history.steps.size() - history.undone);
    history.undone = 0;
    history.steps.push_back(std::move(step));
    ++history.made;
    if (history.steps.size() > historyLimit) history.steps.pop_front();
    return true;
}

bool changedSinceStep(const History& history, const CharacterSet& set, const ScreenMap& map) {
    const Changed& noted = history.pending;
    for (int code = 0; code < glyphCount; ++code) {
        if (!noted.glyphs.test(static_cast<std::size_t>(code))) continue;
        const auto first = static_cast<std::ptrdiff_t>(glyphOffset(code));
        if (!std::equal(set.glyphs.begin() + first, set.glyphs.begin() + first + glyphRows,
                        history.recordedSet.glyphs.begin() + first)) {
            return true;
        }
    }
    if (noted.mapCells && map.cells != history.recordedCells) return true;
    return noted.colours && (set.ink != history.recordedSet.ink || set.paper != history.recordedSet.paper);
}

bool canUndo(const History& history, const CharacterSet& set, const ScreenMap& map) {
    return history.undone < history.steps.size() || changedSinceStep(history, set, map);
}

bool canRedo(const History& history, const CharacterSet& set, const ScreenMap& map) {
    return history.undone > 0 && !changedSinceStep(history, set, map);
}

Changed undoStep(History& history, CharacterSet& set, ScreenMap& map) {
    recordStep(history, set, map);
    if (history.undone == history.steps.size()) return nothing();
    ++history.undone;
    return apply(history.steps[history.steps.size() - history.undone], history, set, map);
}

Changed redoStep(History& history, CharacterSet& set, ScreenMap& map) {
    recordStep(history, set, map);
    if (history.undone == 0) return nothing();
    const Changed changed = apply(history.steps[history.steps.size() - history.undone], history, set, map);
    --history.undone;
    return changed;
}

std::size_t historyBytes(const History& history) {
    std::size_t bytes = sizeof(History);
    for (const Step& step : history.steps) {
        bytes += sizeof(Step) + step.glyphs.capacity() * sizeof(GlyphFlip) + step.cells.capacity() * sizeof(CellFlip);
    }
    return bytes;
}

}  // namespace model
