/*
 * Drives edits of the whole character set through the headless window and checks which glyph ends
 * up at which code. The fixture starts the program and fills the set with patternSet(), in which
 * each glyph carries its own code. Its helpers send keys, drags, slider moves and menu commands,
 * then call run() before anything is checked. codesOf() reduces the 2048 bytes to 256 numbers, so
 * a test can make the same change to a copy of original and compare the two lists. A test that
 * goes through several cases refills the set when an earlier case has changed it.
 */
#include "editor/command_ids.h"
#include "editor/handles.h"
#include "program_harness.h"

using headless::Message;

namespace {

model::GlyphBytes patternSet() {
    model::GlyphBytes glyphs;
    // Every glyph distinct: its code in row 0, a pattern in the other rows.
    for (int code = 0; code < 256; ++code) {
        for (int row = 0; row < 8; ++row) {
            // The cast keeps the low eight bits: code 20 in row 1 gives 260 + 31 = 291, stored as
            // 35.
            glyphs[8 * code + row] = static_cast<std::uint8_t>(row == 0 ? code : code * 13 + row * 31);
        }
    }
    return glyphs;
}

// The glyph codes of the set, read from row 0 of each glyph.
std::vector<int> codesOf(const model::GlyphBytes& glyphs) {
    std::vector<int> codes(256);
    for (int code = 0; code < 256; ++code) {
        // Row 0 alone can't tell glyph 0 from an empty one, as both hold 0 there. Glyph 0 has 31
        // in row 1, so looking at all eight bytes gives 0 for it and -1 for an empty glyph.
        const bool empty = std::all_of(glyphs.begin() + 8 * code, glyphs.begin() + 8 * code + 8,
                                       [](std::uint8_t b) { return b == 0; });
        codes[code] = empty ? -1 : glyphs[8 * code];
    }
    return codes;
}

}  // namespace

class SetEditTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        state.set.glyphs = patternSet();
        glyphRow(0, 0) = 0;
        // Here original[n] is n for every code. patternSet() gives the same bytes each time, so
        // this list still holds after a test refills the set.
        original = codesOf(state.set.glyphs);
    }

    void key(int code) {
        headless::releaseKey(code);
        run();
    }

    // Coordinates are pixels of the grid canvas, 16 to a cell, and may lie outside it. Press, one
    // move to the midpoint and release are all sent before run().
    void drag(int fromX, int fromY, int toX, int toY) {
        headless::pressButton(gridCanvas, tk::leftButton, fromX, fromY);
        headless::movePointer(gridCanvas, (fromX + toX) / 2, (fromY + toY) / 2);
        headless::releaseButton(gridCanvas, tk::leftButton, toX, toY);
        run();
    }

    // The values are passed on as given, so begin may be greater than end.
    void sliders(int begin, int end) {
        headless::moveSlider(rangeBeginSlider, begin);
        headless::moveSlider(rangeEndSlider, end);
        run();
    }

    void command(tk::CommandId which) {
        headless::chooseMenu(which);
        run();
    }

    std::vector<int> codes() const { return codesOf(state.set.glyphs); }

    std::vector<int> original;
};

TEST_F(SetEditTest, InsertAndDeleteMoveTheRestOfTheSet) {
    struct Case {
        int current;
        int key;
    };
    const Case cases[] = {{0, tk::keyInsert}, {254, tk::keyInsert}, {255, tk::keyInsert},
                          {0, tk::keyDelete}, {254, tk::keyDelete}, {255, tk::keyDelete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " key " << c.key);
        state.set.glyphs = patternSet();
        glyphRow(0, 0) = 0;
        selectCode(c.current);
        key(c.key);
        // Insert opens an empty glyph at the current code and pushes glyph 255 off the end; delete
        // closes the gap and leaves 255 empty. At 254, insert gives 253, -1, 254 as the last three
        // codes, and delete gives 253, 255, -1.
        std::vector<int> expected = original;
        if (c.key == tk::keyInsert) {
            expected.insert(expected.begin() + c.current, -1);
            expected.pop_back();
        } else {
            expected.erase(expected.begin() + c.current);
            expected.push_back(-1);
        }
        EXPECT_EQ(codes(), expected);
        EXPECT_EQ(state.currentCode, c.current);
        // The current code stays where it was, and the glyph there is now the new empty one, so
        // the data field must show eight zeros.
        if (c.key == tk::keyInsert) {
            EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
        }
    }
}

TEST_F(SetEditTest, InsertThenDeleteGivesTheSetBackButGlyph255) {
    selectCode(77);
    key(tk::keyInsert);
    key(tk::keyDelete);
    // The insert pushes glyph 255 out of the set, and the delete takes the empty glyph at 77 away
    // again but can only bring in an empty one at the end.
    std::vector<int> expected = original;
    expected[255] = -1;
    EXPECT_EQ(codes(), expected);
}

TEST_F(SetEditTest, AHeldKeyActsOnceOnRelease) {
    selectCode(10);
    // The thirty calls with true must change nothing. If each of them inserted a glyph, code 11
    // would be empty as well, instead of holding glyph 10.
    for (int i = 0; i < 30; ++i) headless::releaseKey(tk::keyInsert, true);
    headless::releaseKey(tk::keyInsert);
    run();
    EXPECT_EQ(codes()[10], -1);
    EXPECT_EQ(codes()[11], 10);
    EXPECT_EQ(codes()[12], 11);
}

TEST_F(SetEditTest, DragSwapsOrCopiesAndTheTargetBecomesCurrent) {
    // The grid has 16 cells of 16 pixels in a row. (52, 5) is column 3 of row 0, and (137, 33) is
    // column 8 of row 2, so 2 * 16 + 8 = 40.
    const int from[] = {16 * 3 + 4, 5};         // cell 3
    const int to[] = {16 * 8 + 9, 16 * 2 + 1};  // cell 40
    drag(from[0], from[1], to[0], to[1]);
    std::vector<int> expected = original;
    std::swap(expected[3], expected[40]);
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(state.currentCode, 40);
    EXPECT_FALSE(state.drag.active);

    command(command::dragModeCopy);
    state.set.glyphs = patternSet();
    glyphRow(0, 0) = 0;
    drag(from[0], from[1], to[0], to[1]);
    expected = original;
    expected[40] = 3;
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(state.currentCode, 40);

    command(command::dragModeSwap);
    // The set is not refilled here, so cell 40 still holds the copy of glyph 3. Pixel (80, 80) is
    // the top left corner of column 5, row 5, which is code 85; that first pixel already belongs
    // to the cell.
    drag(to[0], to[1], 16 * 5, 16 * 5);  // glyph 40 (a copy of 3) swaps with 85
    expected[40] = 85;
    expected[85] = 3;
    EXPECT_EQ(codes(), expected);
}

TEST_F(SetEditTest, DropsOutsideTheGridAndOnTheSameCell) {
    struct Case {
        int x;
        int y;
        int changedCode;  // -1: nothing changes
        int current;      // a release inside the canvas clicks
    };
    // From cell 20 (column 4, row 1).
    const Case cases[] = {
        {256, 40, -1, 7}, {40, 256, -1, 7}, {-16, 40, -1, 7}, {40, -16, -1, 7},
        {70, 20, -1, 20}, {-15, 40, 32, 7}, {40, -10, 2, 7},
    };
    // The limits at the left and top are -16, not 0: a drop at x = -16 changes nothing, while x =
    // -15 still counts as column 0, and with y = 40 in row 2 it swaps with code 32. In the same
    // way (40, -10) is column 2 of row 0, code 2. (70, 20) lies in the source cell itself, so only
    // the click takes effect and makes 20 current.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        selectCode(7);
        state.set.glyphs = patternSet();
        glyphRow(0, 0) = 0;
        drag(16 * 4 + 3, 16 + 3, c.x, c.y);
        std::vector<int> expected = original;
        if (c.changedCode >= 0) std::swap(expected[20], expected[c.changedCode]);
        EXPECT_EQ(codes(), expected);
        EXPECT_FALSE(state.drag.active);
        // No click follows a release outside the canvas: the current glyph stays.
        EXPECT_EQ(state.currentCode, c.current);
    }
}

// Worked out as cells, the two presses would be column 16 of row 15 and column 2 of row 16, codes
// 256 and 258, both past the last glyph. The drops land in cell 3, so a drag started by mistake
// would show in the set.
TEST_F(SetEditTest, APressOnTheBorderPastTheGridStartsNoDrag) {
    // The border of the grid canvas lies within the widget, so presses
    // arrive there at 256 and 257.
    drag(257, 16 * 15 + 3, 16 * 3 + 1, 1);
    drag(16 * 2 + 1, 256, 16 * 3 + 1, 1);
    EXPECT_EQ(codes(), original);
    EXPECT_FALSE(state.drag.active);
}

TEST_F(SetEditTest, AReleaseWithoutADragDoesNothing) {
    // The events are queued one by one because drag() pairs each press with a release.
    headless::queueEvent(tk::widgetEvent(gridCanvas, tk::CanvasEvent::LeftButtonUp), {});
    run();
    EXPECT_EQ(codes(), original);
    // A second press while dragging keeps the first source.
    headless::queueEvent(tk::widgetEvent(gridCanvas, tk::CanvasEvent::LeftButtonDown),
                         {tk::CanvasEvent::LeftButtonDown, 20, 4, 1, 0});
    // The presses lie in cells 1 and 6 and the release in cell 0. Had the second press replaced
    // the source, 6 and 0 would be swapped instead of 1 and 0.
    headless::queueEvent(tk::widgetEvent(gridCanvas, tk::CanvasEvent::LeftButtonDown),
                         {tk::CanvasEvent::LeftButtonDown, 100, 4, 1, 0});
    headless::queueEvent(tk::widgetEvent(gridCanvas, tk::CanvasEvent::LeftButtonUp),
                         {tk::CanvasEvent::LeftButtonUp, 4, 4, 0, 0});
    run();
    std::vector<int> expected = original;
    std::swap(expected[1], expected[0]);
    EXPECT_EQ(codes(), expected);
}

TEST_F(SetEditTest, CopyRangeToCurrent) {
    struct Case {
        int begin;
        int end;
        int current;
        // The lower of the two slider values, whichever slider holds it: 90 to 65 copies the same
        // 26 glyphs as 65 to 90.
        int copiedFrom;  // first source
        int count;
    };
    const Case cases[] = {
        {65, 90, 0, 65, 26}, {90, 65, 0, 65, 26}, {10, 20, 250, 10, 6}, {10, 20, 5, 10, 11}, {200, 200, 199, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << " " << c.end << " at " << c.current);
        state.set.glyphs = patternSet();
        glyphRow(0, 0) = 0;
        selectCode(c.current);
        sliders(c.begin, c.end);
        command(command::copyRangeToCurrent);
        std::vector<int> expected = original;
        // The sources come from original, not from the list being changed. Copying 10 to 20 onto 5
        // writes codes 5 to 15, which overlap the range, and each must get the glyph as it was
        // before the copy. At 250 only six of the eleven glyphs fit, and the rest are dropped.
        for (int i = 0; i < c.count; ++i) expected[c.current + i] = original[c.copiedFrom + i];
        EXPECT_EQ(codes(), expected);
        EXPECT_TRUE(headless::messages().empty());
        EXPECT_EQ(state.currentCode, c.current);
        EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), c.begin);
    }
}

TEST_F(SetEditTest, CopyRangeOntoItselfIsARangeError) {
    // A current code within the range is refused, both ends included and in either slider order. A
    // target below the range is allowed even if the copy runs into it, as 5 for 10 to 20 in
    // CopyRangeToCurrent.
    const std::tuple<int, int, int> cases[] = {{10, 20, 10}, {10, 20, 20}, {10, 20, 15}, {20, 10, 12}, {0, 255, 100}};
    for (const auto& [begin, end, current] : cases) {
        // Messages add up over the cases, so without this the second case would find two. The
        // glyphs need no refill, since a refused copy leaves them as they are.
        headless::clearMessages();
        selectCode(current);
        sliders(begin, end);
        command(command::copyRangeToCurrent);
        EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Tessery", "Range Error!"}}));
        EXPECT_EQ(codes(), original);
    }
}

TEST_F(SetEditTest, CopyRangeIgnoresTheRangeCheckBox) {
    headless::clickButton(rangeCheck);
    selectCode(0);
    sliders(65, 66);
    command(command::copyRangeToCurrent);
    EXPECT_EQ(codes()[0], 65);
    EXPECT_EQ(codes()[1], 66);
}

TEST_F(SetEditTest, EraseAllClearsEverythingButTheRestStays) {
    headless::clickButton(rangeCheck);
    selectCode(99);
    // The range of 3 to 4 is set and its box ticked, so an erase that kept to the range would
    // leave most glyphs standing.
    sliders(3, 4);
    command(command::eraseCharset);
    EXPECT_TRUE(std::all_of(state.set.glyphs.begin(), state.set.glyphs.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(state.currentCode, 99);
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 4);
    EXPECT_TRUE(tk::isChecked(rangeCheck));
}

TEST_F(SetEditTest, SetRangeFromTheMenuAndThePopup) {
    headless::moveSlider(rangeEndSlider, 10);
    selectCode(200);
    command(command::setBeginRange);
    EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), 200);
    // The label adds the character of the code where there is one to show: È for 200 and A for 65,
    // but nothing for 10.
    EXPECT_EQ(headless::widgetText(rangeBeginLabel), "BeginRange:200:È");
    EXPECT_EQ(headless::widgetText(rangeEndLabel), "End range:10");
    // A right click makes the cell current before the pop-up opens.
    headless::answerPopupMenu(command::setEndRange);
    // Pixel (18, 66) is column 1 of row 4, code 65. The end of the range must come out as 65 and
    // not as 200, the code that was current before the click.
    headless::click(gridCanvas, tk::rightButton, 16 * 1 + 2, 16 * 4 + 2);
    run();
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 65);
    EXPECT_EQ(headless::widgetText(rangeEndLabel), "End range:65:A");
    EXPECT_FALSE(tk::isChecked(rangeCheck));
}
