// The undo history alone, on plain sets and maps: a step is what really
// differs, undo and redo restore exactly, a new step drops what could be
// redone, and the oldest steps fall away past the limit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/colour_edits.h"
#include "model/glyph_transforms.h"
#include "model/history.h"
#include "model/screen_map.h"
#include "model/set_edits.h"

namespace {

using model::Changed;
using model::CharacterSet;
using model::History;
using model::ScreenMap;

// Snapshots of a set and a map are compared whole, so a test can tell that undo or redo restored
// one exactly. Each test hands a starting model to startHistory, lets edits write straight into
// it, and passes the Changed they return to noteChange. recordStep then makes a step of what
// differs, while undoStep and redoStep write back into the same model. The shared list of edits
// feeds two of the tests, and the others write their own changes.
struct Model {
    CharacterSet set;
    ScreenMap map = model::startingMap();
    bool operator==(const Model& other) const {
        return set.glyphs == other.set.glyphs && set.ink == other.set.ink && set.paper == other.set.paper &&
               set.glyphColours == other.set.glyphColours && set.glyphColoured == other.set.glyphColoured &&
               map == other.map;
    }
};

// A sentinel everywhere, so that a step that touched too much shows.
Model sentinelModel() {
    Model m;
    // 0xAA is 10101010 in every row: even columns are set and odd ones clear. Painting column 1 on
    // is therefore a real change, while painting column 0 on writes the byte already there.
    m.set.glyphs.fill(0xAA);
    m.set.ink = model::rgb(1, 2, 3);
    m.set.paper = model::rgb(4, 5, 6);
    m.set.glyphColours.fill(0x0A);
    // Glyph 9 starts with a colour of its own, so that the edit which clears it has something to
    // clear.
    m.set.glyphColoured.set(9);
    m.map.colours.fill(0x55);
    m.map.screen.backgrounds = {1, 2, 3, 4};
    return m;
}

// An edit writes into the model itself and returns what it says it changed. The name only labels a
// failure.
struct Edit {
    std::string name;
    std::function<Changed(Model&)> apply;
};

const std::vector<Edit>& edits() {
    // Built once and shared by reference. ANotedChangeCanBeUndoneAndLeavesNothingToRedo picks
    // entries 0, 3 and 5 by position, so a new entry belongs at the end, or those indices have to
    // move with it.
    static const std::vector<Edit> all = {
        {"one pixel", [](Model& m) { return model::paintPixel(m.set.glyphs, 7, 3, 4, true); }},
        {"every glyph", [](Model& m) { return model::eraseAll(m.set.glyphs); }},
        {"glyph 255", [](Model& m) { return model::insertGlyph(m.set.glyphs, 0); }},
        {"colours",
         [](Model& m) {
             // Only the two colours are written, yet everything() is reported: the wide claim must
             // still give a step that undoes and redoes exactly.
             m.set.ink = model::rgb(200, 0, 0);
             m.set.paper = model::rgb(0, 0, 200);
             return model::everything();
         }},
        {"map cells", [](Model& m) { return model::fillMap(m.map, 9); }},
        {"one map cell", [](Model& m) { return model::paintMapCell(m.map, 39, 23, 200); }},
        {"one cell's colour", [](Model& m) { return model::paintMapColour(m.map, 39, 23, 7); }},
        {"colour of the screen", [](Model& m) { return model::fillMapColour(m.map, 2); }},
        {"code and colour", [](Model& m) { return model::paintMapCellAndColour(m.map, 0, 1, 33, 6); }},
        {"mode", [](Model& m) { return model::setScreenMode(m.map, model::ScreenMode::C64Multicolour); }},
        {"screen colours",
         [](Model& m) {
             // Two writes are merged into one Changed, so that a single step must carry both and a
             // single undo take both back.
             Changed changed = model::setScreenColour(m.map, model::ScreenColour::Background3, 15);
             return changed |= model::setScreenColour(m.map, model::ScreenColour::Border, 9);
         }},
        {"glyph colours",
         [](Model& m) {
             Changed changed = model::setGlyphColour(m.set, 200, 5);
             return changed |= model::clearGlyphColour(m.set, 9);
         }},
        {"glyphs and cells",
         [](Model& m) {
             Changed changed = model::swapGlyphs(m.set.glyphs, 1, 2);
             // The cell is written apart from the glyph swap, so mapCellsChanged() is merged in to
             // have the map looked at too.
             model::setMapCell(m.map, 0, 0, 77);
             return changed |= model::mapCellsChanged();
         }},
    };
    return all;
}

// Notes the change and closes the step at once; false means that nothing differed and no step was
// made. The edit may stand in the argument list, since m is a reference and all arguments are
// evaluated before the body reads it.
bool record(History& history, Model& m, const Changed& changed) {
    model::noteChange(history, changed);
    return model::recordStep(history, m.set, m.map);
}

TEST(History, EachEditUndoesAndRedoesExactly) {
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(edit.name);
        Model m = sentinelModel();
        // This must come before startHistory, so that it belongs to the starting state and not to
        // the first step.
        model::glyphRow(m.set.glyphs, 1, 0) = 0x11;  // glyphs 1 and 2 differ, so that a swap shows
        History history;
        model::startHistory(history, m.set, m.map);
        const Model before = m;
        const Changed changed = edit.apply(m);
        const Model after = m;
        ASSERT_TRUE(record(history, m, changed));
        // The second round undoes a step that has already been redone, which shows that a step
        // survives the trip in both directions.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(model::canUndo(history, m.set, m.map));
            const Changed undone = model::undoStep(history, m.set, m.map);
            EXPECT_EQ(m, before);
            EXPECT_FALSE(model::canUndo(history, m.set, m.map));
            EXPECT_TRUE(model::canRedo(history, m.set, m.map));
            const Changed redone = model::redoStep(history, m.set, m.map);
            EXPECT_EQ(m, after);
            // Both directions touch the same parts, so they must report the same change to whoever
            // redraws from it.
            EXPECT_EQ(undone, redone);
            EXPECT_FALSE(model::canRedo(history, m.set, m.map));
        }
    }
}

TEST(History, WhatWroteTheSameBytesMakesNoStep) {
    Model m = sentinelModel();
    History history;
    model::startHistory(history, m.set, m.map);
    // Each entry either rewrites what is there or claims a change without writing. Copying glyph 3
    // to 4, for example, copies 0xAA over 0xAA.
    const std::vector<std::function<Changed(Model&)>> sameBytes = {
        [](Model& m) { return model::paintPixel(m.set.glyphs, 0, 0, 0, true); },  // 0xAA has bit 7 set
        [](Model& m) { return model::copyGlyph(m.set.glyphs, 3, 4); },
        [](Model&) { return model::everything(); },
        [](Model& m) { return model::resizeMap(m.map, 80, 50); },  // the size is no part of a step
        [](Model&) { return model::nothing(); },
        [](Model&) {
            Changed colours = model::cellColoursChanged();
            colours |= model::screenChanged();
            return colours |= model::glyphColoursChanged();
        },
    };
    // All entries run on one model and one history, so a step made by mistake would also show in
    // the canUndo check after the loop.
    for (const auto& edit : sameBytes) EXPECT_FALSE(record(history, m, edit(m)));
    EXPECT_FALSE(model::canUndo(history, m.set, m.map));
    EXPECT_TRUE(model::undoStep(history, m.set, m.map) == model::nothing());
}

TEST(History, NotedChangesBecomeOneStepAndUndoRecordsThemFirst) {
    Model m = sentinelModel();
    History history;
    model::startHistory(history, m.set, m.map);
    const Model start = m;
    // Clears one row of glyph 9 pixel by pixel. Only columns 0, 2, 4 and 6 were set in 0xAA, so
    // half of these calls change nothing, and the rest must still end up in one step.
    for (int column = 0; column < 8; ++column) {
        model::noteChange(history, model::paintPixel(m.set.glyphs, 9, column, 1, false));
    }
    // A map change joins the pixels in the same open step, so the one undo below has to restore
    // both the set and the map.
    model::noteChange(history, model::paintMapCell(m.map, 2, 2, 9));
    // Undo in the middle of a gesture takes back what it wrote so far.
    model::undoStep(history, m.set, m.map);
    EXPECT_EQ(m, start);
    EXPECT_FALSE(model::canUndo(history, m.set, m.map));
    EXPECT_TRUE(model::canRedo(history, m.set, m.map));
}

// What a gesture wrote so far counts before it is a step: Undo can take it
// back even with no step yet, and it drops what could be redone, so that a
// redo in the middle of the gesture does nothing.
TEST(History, ANotedChangeCanBeUndoneAndLeavesNothingToRedo) {
    Model m = sentinelModel();
    History history;
    model::startHistory(history, m.set, m.map);
    const Model start = m;
    model::noteChange(history, model::paintPixel(m.set.glyphs, 4, 0, 0, true));  // 0xAA has bit 7 set
    // These two notes claim changes that were never written. The checks below show that the
    // pending state is judged by the bytes and not by the claims.
    model::noteChange(history, model::mapCellsChanged());
    model::noteChange(history, model::everything());
    EXPECT_FALSE(model::changedSinceStep(history, m.set, m.map));
    EXPECT_FALSE(model::canUndo(history, m.set, m.map));
    // One pixel, the two colours and one map cell: a pending change in the glyphs, in the colours
    // and in the map. Each round ends back at start, so the next one begins from the same content.
    const std::vector<Edit> pending = {edits()[0], edits()[3], edits()[5]};
    for (const Edit& edit : pending) {
        SCOPED_TRACE(edit.name);
        model::noteChange(history, edit.apply(m));
        ASSERT_NE(m, start);
        EXPECT_TRUE(model::changedSinceStep(history, m.set, m.map));
        EXPECT_TRUE(model::canUndo(history, m.set, m.map));
        model::undoStep(history, m.set, m.map);
        EXPECT_EQ(m, start);
        EXPECT_TRUE(model::canRedo(history, m.set, m.map));
        // Column 1 is clear in 0xAA, so this really changes a byte. That alone drops the redo,
        // before any step is recorded.
        model::noteChange(history, model::paintPixel(m.set.glyphs, 5, 1, 1, true));
        EXPECT_FALSE(model::canRedo(history, m.set, m.map));
        const Model repainted = m;
        EXPECT_TRUE(model::redoStep(history, m.set, m.map) == model::nothing());
        EXPECT_EQ(m, repainted);
        model::undoStep(history, m.set, m.map);
        EXPECT_EQ(m, start);
        EXPECT_FALSE(model::canUndo(history, m.set, m.map));
    }
}

TEST(History, ANewStepDropsWhatCouldBeRedone) {
    Model m = sentinelModel();
    History history;
    model::startHistory(history, m.set, m.map);
    // The three paints here use different glyphs and a column that starts clear, so that each one
    // is a real step.
    record(history, m, model::paintPixel(m.set.glyphs, 1, 1, 1, true));
    const Model afterFirst = m;
    record(history, m, model::paintPixel(m.set.glyphs, 2, 1, 1, true));
    model::undoStep(history, m.set, m.map);
    EXPECT_TRUE(model::canRedo(history, m.set, m.map));
    // A step that changes nothing keeps the redo.
    EXPECT_FALSE(record(history, m, model::oneGlyph(5)));
    EXPECT_TRUE(model::canRedo(history, m.set, m.map));
    // This step branches off after the first one. Undoing it must lead to afterFirst, with the
    // undone change to glyph 2 gone for good.
    record(history, m, model::paintPixel(m.set.glyphs, 3, 1, 1, true));
    EXPECT_FALSE(model::canRedo(history, m.set, m.map));
    model::undoStep(history, m.set, m.map);
    EXPECT_EQ(m, afterFirst);
}

TEST(History, KeepsTheLastThousandSteps) {
    Model m;
    History history;
    model::startHistory(history, m.set, m.map);
    constexpr int extra = 5;
    std::vector<Model> states;
    for (int i = 0; i < static_cast<int>(model::historyLimit) + extra; ++i) {
        // Stored before the edit, so states[i] is the content just before step i.
        states.push_back(m);
        // No pixel comes twice: i % 256 is the glyph and i / 256 the column. Step 3 paints glyph 3
        // in column 0, step 259 the same glyph in column 1, so no step is empty and the count
        // below holds.
        record(history, m, model::paintPixel(m.set.glyphs, i % 256, i / 256, i % 8, true));
    }
    int undos = 0;
    while (model::canUndo(history, m.set, m.map)) {
        model::undoStep(history, m.set, m.map);
        ++undos;
    }
    EXPECT_EQ(undos, static_cast<int>(model::historyLimit));
    // With 5 steps too many, steps 0 to 4 have fallen away. The undos stop before step 5, which is
    // states[5].
    EXPECT_EQ(m, states[extra]);
    int redos = 0;
    while (model::canRedo(history, m.set, m.map)) {
        model::redoStep(history, m.set, m.map);
        ++redos;
    }
    EXPECT_EQ(redos, undos);
}

TEST(History, AThousandWholeSetStepsFitInEightMebibytes) {
    Model m;
    History history;
    model::startHistory(history, m.set, m.map);
    for (std::size_t i = 0; i < model::historyLimit; ++i) {
        // Inverting changes every byte it covers, so each step differs from the one before and
        // none is skipped as empty.
        record(history, m, model::transformGlyphs(m.set.glyphs, {0, 255}, model::GlyphTransform::Invert));
    }
    EXPECT_EQ(history.steps.size(), model::historyLimit);
    // The limit is 8 × 1,048,576 = 8,388,608 bytes for all steps together. The lower bound on the
    // next line makes sure that historyBytes counts at least a whole set for each step.
    EXPECT_LE(model::historyBytes(history), std::size_t{8} << 20);
    EXPECT_GE(model::historyBytes(history), model::historyLimit * model::setBytes);
}

}  // namespace
