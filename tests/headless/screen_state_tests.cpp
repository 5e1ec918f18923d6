// What belongs to the screen lives in EditorState: the range, the drag mode
// and the pointer feedback are set by their events and commands, and the
// dispatcher sets the widgets, labels and check marks from the state.

#include <gtest/gtest.h>

#include "editor/widget_values.h"
#include "model/history_check.h"
#include "program_harness.h"

namespace {

// Feeds the headless program scripted input and compares EditorState with the labels, check marks
// and pixels that follow from it. Input given through headless calls takes effect when run(), or a
// dispatch loop, handles it, so the checks come after that. The last two tests turn to the guard
// against changes a handler forgets to report: unreportedWrite compares recorded data with the
// present data, and afterHandler ends the program when they differ.
class ScreenStateTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        run();
    }
};

TEST_F(ScreenStateTest, SliderAndCheckBoxEventsSetTheRangeAndItsLabels) {
    headless::moveSlider(rangeBeginSlider, 66);
    // The end is set below the beginning on purpose, to see that the two sliders do not push each
    // other.
    headless::moveSlider(rangeEndSlider, 40);
    headless::clickButton(rangeCheck);
    run();
    EXPECT_EQ(state.range.begin, 66);
    EXPECT_EQ(state.range.end, 40);
    EXPECT_TRUE(state.range.ticked);
    // The state keeps 66 and 40 as the sliders stand; transformRange puts them in order, so a
    // transform runs from 40 to 66.
    EXPECT_EQ(transformRange(state), (model::GlyphRange{40, 66}));
    // The label ends in the character of the code: 66 is B, and 40 in the next label is an opening
    // bracket.
    EXPECT_EQ(headless::widgetText(rangeBeginLabel), "BeginRange:66:B");
    EXPECT_EQ(headless::widgetText(rangeEndLabel), "End range:40:(");
    // A second click takes the tick back.
    headless::clickButton(rangeCheck);
    run();
    EXPECT_FALSE(state.range.ticked);
}

// The commands change the state only; the sliders and labels follow it.
TEST_F(ScreenStateTest, RangeCommandsMoveTheSlidersFromTheState) {
    // Each command takes the code that is current when it is chosen, so the selection has to come
    // first.
    selectCode(70);
    choose(command::setBeginRange);
    selectCode(90);
    choose(command::setEndRange);
    EXPECT_EQ(sliderRange(state), (model::GlyphRange{70, 90}));
    EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), 70);
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 90);
    EXPECT_EQ(headless::widgetText(rangeEndLabel), "End range:90:Z");
}

TEST_F(ScreenStateTest, DragModeLivesInTheStateAndMovesBothCheckMarks) {
    EXPECT_EQ(state.dragMode, DragMode::Swap);
    EXPECT_TRUE(headless::itemChecked(command::dragModeSwap));
    choose(command::dragModeCopy);
    EXPECT_EQ(state.dragMode, DragMode::Copy);
    EXPECT_FALSE(headless::itemChecked(command::dragModeSwap));
    EXPECT_TRUE(headless::itemChecked(command::dragModeCopy));
    glyphRow(1, 0) = 0x81;
    // The row above was written past the handlers, so the history starts afresh from the set as it
    // now stands.
    model::startHistory(state.history, state.set, state.map);
    // Grid cells are 16 pixels wide: x 20 lies in glyph 1 and x 36 in glyph 2, both in the top
    // row.
    headless::pressButton(gridCanvas, tk::leftButton, 20, 4);
    headless::releaseButton(gridCanvas, tk::leftButton, 36, 4);
    run();
    EXPECT_EQ(glyphRow(2, 0), 0x81);
    // The source keeps its row; a swap would have left the 0 of glyph 2 here.
    EXPECT_EQ(glyphRow(1, 0), 0x81);
}

// Without a menu bar there is no check mark; drags keep the state's mode.
TEST(ScreenStateWithoutMenus, DragsSwapWithoutAMenuBar) {
    headless::reset();
    // The failure has to be arranged after the reset and before buildEditor, which creates the
    // menu.
    headless::failMenuCreate(mainMenu);
    EditorState state;
    try {
        char name[] = "tessery";
        char* argv[] = {name, nullptr};
        buildEditor(state, 1, argv);
    } catch (const headless::ProcessEnded&) {
        FAIL() << "start-up ended";
    }
    headless::clearMessages();
    model::glyphRow(state.set.glyphs, 1, 0) = 0x81;
    model::startHistory(state.history, state.set, state.map);
    headless::pressButton(gridCanvas, tk::leftButton, 20, 4);
    headless::releaseButton(gridCanvas, tk::leftButton, 36, 4);
    // The loop ends when waitEvent has no scripted event left and ScriptExhausted is thrown.
    while (true) {
        try {
            dispatchEvent(state, tk::waitEvent());
        } catch (const headless::ScriptExhausted&) {
            break;
        }
    }
    EXPECT_EQ(model::glyphRow(state.set.glyphs, 2, 0), 0x81);
    // The row moved to glyph 2 and its 0 came back, so the drag swapped, the mode a new state
    // starts with.
    EXPECT_EQ(model::glyphRow(state.set.glyphs, 1, 0), 0);
}

// The hover outline is state too, until the grid is drawn whole again.
TEST_F(ScreenStateTest, PointerFeedbackIsKeptUntilTheGridIsDrawnWhole) {
    headless::movePointer(gridCanvas, 40, 40);
    run();
    EXPECT_EQ(state.feedback.kind, FeedbackKind::Hover);
    EXPECT_EQ(state.feedback.at.x, 40);
    // The pointer is over the cell from 32 to 47 both ways; x 32 is the left edge of its outline.
    EXPECT_EQ(headless::canvasPixel(gridCanvas, 32, 40), rgb(0, 255, 0));
    headless::pressButton(gridCanvas, tk::leftButton, 4, 4);
    headless::movePointer(gridCanvas, 50, 20);
    run();
    EXPECT_EQ(state.feedback.kind, FeedbackKind::Drag);
    // The button is still down, so the redraw has to drop the feedback in the middle of a drag.
    choose(command::invert);
    EXPECT_EQ(state.feedback.kind, FeedbackKind::None);
    EXPECT_NE(headless::canvasPixel(gridCanvas, 48, 20), rgb(255, 0, 0));
}

// Each case makes one write and notes one change; the text must name the write unless the note
// covers it. A note of the wrong kind does not help: all 256 glyphs noted still leave an ink
// change unreported.
TEST(UnreportedWrite, NamesTheFirstWriteThatWasNotNoted) {
    struct Case {
        const char* name;
        void (*write)(model::CharacterSet&, model::ScreenMap&);
        model::Changed noted;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing written", [](model::CharacterSet&, model::ScreenMap&) {}, {}, ""},
        {"glyph",
         [](model::CharacterSet& set, model::ScreenMap&) { model::glyphRow(set.glyphs, 65, 3) ^= 1; },
         {},
         "glyph 65"},
        {"glyph noted", [](model::CharacterSet& set, model::ScreenMap&) { model::glyphRow(set.glyphs, 65, 3) ^= 1; },
         model::oneGlyph(65), ""},
        {"another glyph noted",
         [](model::CharacterSet& set, model::ScreenMap&) { model::glyphRow(set.glyphs, 65, 3) ^= 1; },
         model::oneGlyph(66), "glyph 65"},
        {"ink", [](model::CharacterSet& set, model::ScreenMap&) { set.ink ^= 1; }, model::glyphRange(0, 255),
         "the colours"},
        {"colours noted", [](model::CharacterSet& set, model::ScreenMap&) { set.paper ^= 1; }, model::everything(), ""},
        {"map cell", [](model::CharacterSet&, model::ScreenMap& map) { map.cells[81] ^= 1; }, model::oneGlyph(0),
         "map cell 81"},
        {"map cells noted", [](model::CharacterSet&, model::ScreenMap& map) { map.cells[81] ^= 1; },
         model::mapCellsChanged(), ""},
    };
    for (const Case& c : cases) {
        model::CharacterSet set;
        model::ScreenMap map = model::startingMap();
        // Both copies have to be taken before the write, as they are what the comparison runs
        // against.
        const model::CharacterSet recordedSet = set;
        const model::MapCells recordedCells = map.cells;
        c.write(set, map);
        EXPECT_EQ(model::unreportedWrite(recordedSet, recordedCells, c.noted, set, map), c.expected) << c.name;
    }
}

#ifndef NDEBUG
using ScreenStateDeathTest = ScreenStateTest;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the second name for
// the fixture. The check is tested without NDEBUG only.
TEST_F(ScreenStateDeathTest, AWriteLeftUnreportedEndsTheProgramNamingItsHandler) {
    // Records the set and map first, so the next line's write counts as one made by the handler.
    model::watchWrites(state.watch, state.set, state.map);
    glyphRow(65, 0) ^= 0xFF;
    // The empty StateChange claims that nothing changed. The statement runs in a child process, so
    // the test program itself lives on.
    EXPECT_DEATH(afterHandler(state, StateChange{}, StrokePhase::None, "sneakyHandler"),
                 "sneakyHandler wrote glyph 65 without reporting it");
}
#endif

}  // namespace
