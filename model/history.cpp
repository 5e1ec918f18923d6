/*
 * Keeps undo and redo as XOR differences between the live state and a recorded copy of it.
 * Handlers' notes gather in pending, and recordStep compares just the noted parts with the copy,
 * stores the differing bits as a step and brings the copy up to date. Undo and redo run the same
 * apply on a step, since flipping the same bits twice restores them, and apply changes the live
 * state and the copy together. The steps at the end of the deque, as many as undone counts, are
 * those that redo can bring back. startHistory has to run first, so that the copy matches the
 * state.
 */
#include "model/history.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace model {

namespace {

// Looks just at the glyphs noted as written and leaves out those whose rows all came out as
// before. A row going from 0x18 to 0x3C is kept as 0x24, which turns either value into the other.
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
template <typename Flip, typename Cells>
std::vector<Flip> cellFlipsOf(const Cells& before, const Cells& after) {
    using Value = std::remove_cvref_t<decltype(before[0])>;
    // With 4,131 cells there are 64 full blocks and a last one of 35, which is why the end of each
    // block is capped by the size.
    constexpr std::size_t block = 64;
    std::vector<Flip> flips;
    for (std::size_t first = 0; first < before.size(); first += block) {
        const std::size_t last = std::min(first + block, before.size());
        if (std::memcmp(&before[first], &after[first], (last - first) * sizeof(before[0])) == 0) continue;
        for (std::size_t index = first; index < last; ++index) {
            if (before[index] != after[index]) {
                // The XOR of two bytes is an int, so the cast back to the cell's own type is
                // needed inside the braces, where narrowing is not allowed.
                flips.push_back({static_cast<std::uint16_t>(index), static_cast<Value>(before[index] ^ after[index])});
            }
        }
    }
    flips.shrink_to_fit();
    return flips;
}

// A glyph's colour byte and its coloured bit are separate facts, so a glyph makes a flip when
// either differs, even if the byte stayed the same.
std::vector<GlyphColourFlip> glyphColourFlips(const CharacterSet& before, const CharacterSet& after) {
    std::vector<GlyphColourFlip> flips;
    for (std::size_t code = 0; code < glyphCount; ++code) {
        const auto colour = static_cast<std::uint8_t>(before.glyphColours[code] ^ after.glyphColours[code]);
        const bool coloured = before.glyphColoured.test(code) != after.glyphColoured.test(code);
        if (colour != 0 || coloured) flips.push_back({static_cast<std::uint8_t>(code), colour, coloured});
    }
    return flips;
}

// Uses ScreenColours as a holder of bits: each field of the result is the XOR of the two inputs'
// fields, and a default one, all zero, means no difference.
ScreenColours screenFlip(const ScreenColours& before, const ScreenColours& after) {
    ScreenColours bits;
    for (int c = 0; c < screenColourCount; ++c) {
        const auto which = static_cast<ScreenColour>(c);
        setScreenColourValue(bits, which, screenColour(before, which) ^ screenColour(after, which));
    }
    return bits;
}

// The difference of the colours and the bits is the flipped colours, so the same function serves
// for applying.
void flipScreen(ScreenColours& colours, const ScreenColours& bits) { colours = screenFlip(colours, bits); }

// The bits are no mode by themselves. From C64Hires (1) to ZxAttributes (4) they are 5, and 1 XOR
// 5 gives 4 just as 4 XOR 5 gives 1.
void flipMode(ScreenMode& mode, std::uint8_t bits) {
    mode = static_cast<ScreenMode>(static_cast<std::uint8_t>(mode) ^ bits);
}

void flipGlyphColour(CharacterSet& set, const GlyphColourFlip& flip) {
    set.glyphColours[flip.code] ^= flip.colour;
    if (flip.coloured) set.glyphColoured.flip(flip.code);
}

// Has to look at every part a step can hold; a part left out here would make recordStep throw away
// a step that changed nothing else.
bool empty(const Step& step) {
    return step.glyphs.empty() && step.cells.empty() && step.cellColours.empty() && step.glyphColours.empty() &&
           step.ink == 0 && step.paper == 0 && step.mode == 0 && step.screen == ScreenColours{};
}

// The colours of cells, glyphs and the screen, and the mode.
Changed applyColours(const Step& step, History& history, CharacterSet& set, ScreenMap& map) {
    // Each flip goes to the recorded copy as well. Were the copy left behind, the next recordStep
    // could take the undo itself for a new edit.
    for (const CellColourFlip& flip : step.cellColours) {
        map.colours[flip.index] ^= flip.colour;
        history.recordedColours[flip.index] ^= flip.colour;
    }
    for (const GlyphColourFlip& flip : step.glyphColours) {
        flipGlyphColour(set, flip);
        flipGlyphColour(history.recordedSet, flip);
    }
    flipMode(map.mode, step.mode);
    flipMode(history.recordedMode, step.mode);
    flipScreen(map.screen, step.screen);
    flipScreen(history.recordedScreen, step.screen);
    Changed changed;
    changed.cellColours = !step.cellColours.empty();
    changed.glyphColours = !step.glyphColours.empty();
    changed.screen = step.mode != 0 || !(step.screen == ScreenColours{});
    return changed;
}

// Flips the step's bits in the state and in the recorded copy alike.
Changed apply(const Step& step, History& history, CharacterSet& set, ScreenMap& map) {
    Changed changed;
    for (const GlyphFlip& flip : step.glyphs) {
        for (int row = 0; row < glyphRows; ++row) {
            const std::uint8_t bits = flip.rows[static_cast<std::size_t>(row)];
            glyphRow(set.glyphs, flip.code, row) ^= bits;
            glyphRow(history.recordedSet.glyphs, flip.code, row) ^= bits;
        }
        // The report names exactly what the step touched, so a caller that notes it again creates
        // no step: the copy already agrees with the state.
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
    return changed |= applyColours(step, history, set, map);
}

// The step's colours of cells, glyphs and the screen, and its mode, from
// what is noted.
void recordColours(Step& step, const Changed& noted, const History& history, const CharacterSet& set,
                   const ScreenMap& map) {
    // Parts not noted stay empty in the step, which spares comparing whole arrays after a small
    // edit.
    if (noted.cellColours) step.cellColours = cellFlipsOf<CellColourFlip>(history.recordedColours, map.colours);
    if (noted.glyphColours) step.glyphColours = glyphColourFlips(history.recordedSet, set);
    if (noted.screen) {
        step.mode = static_cast<std::uint8_t>(static_cast<std::uint8_t>(history.recordedMode) ^
                                              static_cast<std::uint8_t>(map.mode));
        step.screen = screenFlip(history.recordedScreen, map.screen);
    }
}

}  // namespace

// The reset comes before the copies, as it would wipe them, and it also clears pending and the
// count of steps made.
void startHistory(History& history, const CharacterSet& set, const ScreenMap& map) {
    history = History{};
    history.recordedSet = set;
    history.recordedCells = map.cells;
    history.recordedColours = map.colours;
    history.recordedMode = map.mode;
    history.recordedScreen = map.screen;
}

void noteChange(History& history, const Changed& changed) { history.pending |= changed; }

bool recordStep(History& history, const CharacterSet& set, const ScreenMap& map) {
    const Changed noted = history.pending;
    // Cleared before anything is compared, so notes that turn out to change nothing are used up as
    // well.
    history.pending = nothing();
    Step step;
    step.glyphs = glyphFlips(noted.glyphs, history.recordedSet.glyphs, set.glyphs);
    if (noted.mapCells) step.cells = cellFlipsOf<CellFlip>(history.recordedCells, map.cells);
    recordColours(step, noted, history, set, map);
    if (noted.colours) {
        step.ink = history.recordedSet.ink ^ set.ink;
        step.paper = history.recordedSet.paper ^ set.paper;
    }
    // Leaving here keeps the undone steps, so a handler that wrote back the same values does not
    // cost the user the redo.
    if (empty(step)) return false;
    // The step has its differences by now, so the copy can move on to the present state; doing
    // this earlier would leave nothing to compare.
    for (const GlyphFlip& flip : step.glyphs) {
        std::copy_n(set.glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(flip.code)), glyphRows,
                    history.recordedSet.glyphs.begin() + static_cast<std::ptrdiff_t>(glyphOffset(flip.code)));
    }
    for (const CellFlip& flip : step.cells) history.recordedCells[flip.index] = map.cells[flip.index];
    history.recordedSet.ink = set.ink;
    history.recordedSet.paper = set.paper;
    for (const CellColourFlip& flip : step.cellColours) history.recordedColours[flip.index] = map.colours[flip.index];
    if (noted.glyphColours) {
        history.recordedSet.glyphColours = set.glyphColours;
        history.recordedSet.glyphColoured = set.glyphColoured;
    }
    if (noted.screen) {
        history.recordedMode = map.mode;
        history.recordedScreen = map.screen;
    }
    // With 10 steps of which 3 are undone, 7 stay and the new one becomes the eighth. This must
    // precede the push, or the new step would be among those cut off.
    history.steps.resize(history.steps.size() - history.undone);
    history.undone = 0;
    history.steps.push_back(std::move(step));
    ++history.made;
    // One step is added per call, so dropping one from the front is enough to hold the limit.
    if (history.steps.size() > historyLimit) history.steps.pop_front();
    return true;
}

// Compares contents and does not trust the notes alone: a pixel painted and then painted back
// counts as no change. Nothing is modified, so it can be asked in the middle of a stroke.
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
    // When the notes list single cells, just those are compared, for code and colour both;
    // otherwise the whole arrays are.
    if (cellsListed(noted)) {
        // A stroke's cells: only those can differ.
        for (int i = 0; i < noted.cells.count; ++i) {
            const std::size_t at = noted.cells.at[static_cast<std::size_t>(i)];
            if (map.cells[at] != history.recordedCells[at] || map.colours[at] != history.recordedColours[at])
                return true;
        }
    } else {
        if (noted.mapCells && map.cells != history.recordedCells) return true;
        if (noted.cellColours && map.colours != history.recordedColours) return true;
    }
    if (noted.glyphColours && (set.glyphColours != history.recordedSet.glyphColours ||
                               set.glyphColoured != history.recordedSet.glyphColoured)) {
        return true;
    }
    if (noted.screen && (map.mode != history.recordedMode || !(map.screen == history.recordedScreen))) return true;
    return noted.colours && (set.ink != history.recordedSet.ink || set.paper != history.recordedSet.paper);
}

bool canUndo(const History& history, const CharacterSet& set, const ScreenMap& map) {
    return history.undone < history.steps.size() || changedSinceStep(history, set, map);
}

bool canRedo(const History& history, const CharacterSet& set, const ScreenMap& map) {
    // An unrecorded change rules redo out because redoStep records first, and the new step would
    // drop the undone ones.
    return history.undone > 0 && !changedSinceStep(history, set, map);
}

Changed undoStep(History& history, CharacterSet& set, ScreenMap& map) {
    // Turns an unfinished edit into the newest step, which is then the one taken back.
    recordStep(history, set, map);
    if (history.undone == history.steps.size()) return nothing();
    // Counted before the lookup: with 5 steps and none undone, undone becomes 1 and the step at
    // index 4 is applied.
    ++history.undone;
    return apply(history.steps[history.steps.size() - history.undone], history, set, map);
}

Changed redoStep(History& history, CharacterSet& set, ScreenMap& map) {
    recordStep(history, set, map);
    if (history.undone == 0) return nothing();
    // Here the lookup comes before the count goes down: with 5 steps and 1 undone it is index 4
    // again, the step undo flipped last.
    const Changed changed = apply(history.steps[history.steps.size() - history.undone], history, set, map);
    --history.undone;
    return changed;
}

std::size_t historyBytes(const History& history) {
    std::size_t bytes = sizeof(History);
    for (const Step& step : history.steps) {
        // Capacity is counted in place of size, since that is what the vectors really occupy.
        bytes += sizeof(Step) + step.glyphs.capacity() * sizeof(GlyphFlip) + step.cells.capacity() * sizeof(CellFlip) +
                 step.cellColours.capacity() * sizeof(CellColourFlip) +
                 step.glyphColours.capacity() * sizeof(GlyphColourFlip);
    }
    return bytes;
}

}  // namespace model
