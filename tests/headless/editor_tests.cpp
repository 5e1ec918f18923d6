/*
 * Drives the running editor with simulated mouse, key, slider and button events and checks the
 * glyph bytes, the widget texts and the drawn pixels that result. Each test starts the program
 * afresh through its fixture, sends events and then calls run() before it looks at the outcome.
 * The editor canvas shows one glyph pixel as a 16 x 16 square, so a press at (40, 40) means column
 * 2 of row 2, and column c is bit 0x80 >> c of the row's byte. Some tests also write glyph bytes
 * directly to prepare a starting picture.
 */
#include <array>

#include "editor/handles.h"
#include "editor/status_texts.h"
#include "editor/stroke.h"
#include "program_harness.h"

namespace {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);

Colour editorPixel(int x, int y) { return headless::canvasPixel(editorCanvas, x, y); }

}  // namespace

class EditorTest : public ProgramTest {
protected:
    // Starts without a font, and the tests count on all glyph bytes being 0 and on code 0 being
    // the current one.
    void SetUp() override { start(); }
};

TEST_F(EditorTest, LeftPressSetsTheBitAndRedrawsAllViews) {
    headless::pressButton(editorCanvas, tk::leftButton, 40, 40);
    run();
    // Column 2 is bit 0x80 >> 2 = 32, which the data field then lists as the third of the glyph's
    // eight rows.
    EXPECT_EQ(glyphRow(0, 2), 32);
    EXPECT_EQ(headless::widgetText(dataField), "0,0,32,0,0,0,0,0");
    // The ink square x 32..46, y 32..46 under the dotted lines at x = 32 and y = 32.
    for (int y = 33; y <= 46; ++y) {
        for (int x = 33; x <= 46; ++x) ASSERT_EQ(editorPixel(x, y), white) << x << "," << y;
    }
    EXPECT_EQ(editorPixel(47, 40), black);  // the paper gap at the right
    EXPECT_EQ(editorPixel(40, 47), black);
    EXPECT_EQ(editorPixel(32, 33), black);  // dotted: x + y odd
    EXPECT_EQ(editorPixel(32, 34), white);
    // The grid shows the pixel as a 2 x 2 block: glyph 0, row 2, column 2.
    EXPECT_EQ(headless::imagePixel(gridImage, 4, 4), white);
    EXPECT_EQ(headless::imagePixel(gridImage, 5, 5), white);
    EXPECT_EQ(headless::imagePixel(gridImage, 6, 4), black);
}

// Checks the picture drawn at the start, with no event sent. On the lines at multiples of 16 a
// pixel is white where x + y is even: (16, 16) is white and (16, 1) black.
TEST_F(EditorTest, DottedGridLinesAndPaperEdges) {
    const std::tuple<int, int, Colour> pixels[] = {
        {0, 0, white},   {0, 1, black},     {1, 0, black},     {16, 1, black},    {17, 16, black},
        {16, 16, white}, {112, 127, black}, {127, 112, black}, {127, 127, black}, {5, 5, black},
    };
    for (const auto& [x, y, colour] : pixels) EXPECT_EQ(editorPixel(x, y), colour) << x << "," << y;
}

TEST_F(EditorTest, RightPressClearsAndStillRedraws) {
    // Fills the row behind the editor's back; the redraw after the press is what brings it into
    // the data field.
    glyphRow(0, 5) = 0xFF;
    headless::pressButton(editorCanvas, tk::rightButton, 127, 80);
    run();
    // The press at x = 127, y = 80 hits column 7 of row 5, so bit 0x01 goes and 0xFE, listed as
    // 254, stays.
    EXPECT_EQ(glyphRow(0, 5), 0xFE);
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,254,0,0");
    headless::releaseButton(editorCanvas, tk::rightButton, 127, 80);
    // A second press on the same pixel must leave it clear, which it would not if the button
    // toggled.
    headless::pressButton(editorCanvas, tk::rightButton, 127, 80);  // already clear
    run();
    EXPECT_EQ(glyphRow(0, 5), 0xFE);
}

TEST_F(EditorTest, StrokeContinuesJustOutsideTheCanvas) {
    // Slow strokes, one pixel per move: out over the left edge, then out over the right.
    headless::pressButton(editorCanvas, tk::leftButton, 20, 8);
    for (int x = 19; x >= -40; --x) headless::movePointer(editorCanvas, x, 8);
    headless::releaseButton(editorCanvas, tk::leftButton, -40, 8);
    // Starts in column 7 of row 1, so 0x01 is all that may appear there however far right the
    // pointer goes.
    headless::pressButton(editorCanvas, tk::leftButton, 120, 24);
    for (int x = 121; x <= 200; ++x) headless::movePointer(editorCanvas, x, 24);
    run();
    // Columns 1 and 0 from inside and up to 15 pixels left; nothing from -16
    // on or past the right edge; glyph 255 and glyph 1 untouched.
    EXPECT_EQ(glyphRow(0, 0), 0xC0);
    EXPECT_EQ(glyphRow(0, 1), 0x01);
    EXPECT_EQ(glyphRow(1, 0), 0);
    EXPECT_EQ(glyphRow(255, 7), 0);
}

TEST_F(EditorTest, AFarMovePaintsTheLineFromTheLastPosition) {
    struct Case {
        const char* stroke;
        tk::Point press;
        tk::Point move;
        std::array<std::uint8_t, 8> rows;
    };
    // Each stroke is one press and one move, so the squares between them can only come from the
    // line the editor draws. Parts of a line off the canvas paint nothing: from (8, 8) to (-300,
    // 8) only column 0 is set.
    const Case cases[] = {
        {"across row 2", {4, 40}, {124, 40}, {0, 0, 0xFF, 0, 0, 0, 0, 0}},
        {"down column 5", {88, 2}, {88, 126}, {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {"the diagonal", {1, 1}, {126, 126}, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
        {"in from far left, out far right", {8, 8}, {-300, 8}, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"from outside across the canvas", {-15, 120}, {400, 120}, {0, 0, 0, 0, 0, 0, 0, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stroke);
        // The left button only sets bits, so those of the previous case would otherwise remain and
        // spoil the comparison.
        state.set.glyphs.fill(0);
        headless::pressButton(editorCanvas, tk::leftButton, c.press.x, c.press.y);
        headless::movePointer(editorCanvas, c.move.x, c.move.y);
        run();
        for (int row = 0; row < 8; ++row) EXPECT_EQ(glyphRow(0, row), c.rows[row]) << "row " << row;
        EXPECT_EQ(headless::widgetText(dataField), rowListing(state.set.glyphs, 0));
        headless::releaseButton(editorCanvas, tk::leftButton, c.move.x, c.move.y);
        run();
        // The release must close the stroke, or the next case's press would fall into this one.
        EXPECT_FALSE(strokeOpen(state));
    }
    // The right button clears along its line, and a new stroke does not join the last one.
    state.set.glyphs.fill(0xFF);
    headless::pressButton(editorCanvas, tk::rightButton, 0, 64);
    headless::movePointer(editorCanvas, 127, 64);
    headless::releaseButton(editorCanvas, tk::rightButton, 127, 64);
    headless::pressButton(editorCanvas, tk::rightButton, 60, 0);
    run();
    EXPECT_EQ(glyphRow(0, 4), 0x00);
    // The new press at (60, 0) clears column 3 alone, 0xFF without 0x10. A line from the old end
    // at (127, 64) would also have cut into row 3, which is checked next.
    EXPECT_EQ(glyphRow(0, 0), 0xEF);
    EXPECT_EQ(glyphRow(0, 3), 0xFF);
}

TEST_F(EditorTest, BothButtonsSetAndTheRightAloneClears) {
    headless::pressButton(editorCanvas, tk::leftButton, 0, 0);
    headless::pressButton(editorCanvas, tk::rightButton, 0, 0);  // clears pixel (0, 0)
    headless::movePointer(editorCanvas, 16, 0);                  // both held: sets its path, columns 0 and 1
    headless::releaseButton(editorCanvas, tk::leftButton, 16, 0);
    headless::movePointer(editorCanvas, 16, 16);  // right alone: clears column 1 of rows 0 and 1
    headless::movePointer(editorCanvas, 16, 0);   // clears them again
    run();
    // Column 0 was set while both buttons were held and stays; column 1 was set by the same move
    // and cleared once the right button was alone.
    EXPECT_EQ(glyphRow(0, 0), 0x80);
    EXPECT_EQ(glyphRow(0, 1), 0x00);
    headless::releaseButton(editorCanvas, tk::rightButton, 16, 0);
    headless::movePointer(editorCanvas, 50, 50);  // no button: nothing
    headless::enterCanvas(editorCanvas);
    headless::pressButton(editorCanvas, tk::leftButton, 112, 112);
    run();
    EXPECT_EQ(glyphRow(0, 7), 0x01);
}

TEST_F(EditorTest, PaintingWritesOnlyTheCurrentGlyph) {
    // The grid has 16 codes to a row in 16-pixel cells, so column 9 of row 2 is code 2 * 16 + 9 =
    // 41.
    headless::click(gridCanvas, tk::leftButton, 16 * 9 + 1, 16 * 2 + 1);  // code 41
    headless::pressButton(editorCanvas, tk::leftButton, 127, 127);
    run();
    EXPECT_EQ(glyphRow(41, 7), 0x01);
    // The set has 256 * 8 = 2048 bytes, so 2047 zeros mean that exactly one byte was written.
    EXPECT_EQ(std::count(state.set.glyphs.begin(), state.set.glyphs.end(), 0), 2047);
    // The grid draws a glyph pixel as 2 x 2, so offset 14 in the cell is column 7 and row 7.
    EXPECT_EQ(headless::canvasPixel(gridCanvas, 16 * 9 + 14, 16 * 2 + 14), white);
}

TEST_F(EditorTest, ClickingTheEditorKeepsTheFocusOnTheGrid) {
    headless::click(editorCanvas, tk::leftButton, 3, 3);
    // The key must still reach the grid and move the selection from code 0 to code 1.
    headless::releaseKey(tk::keyRight);
    run();
    EXPECT_EQ(headless::focusWidget(), gridCanvas);
    EXPECT_EQ(state.currentCode, 1);
}

TEST_F(EditorTest, SliderMovesRewriteBothLabels) {
    struct Step {
        tk::WidgetId slider;
        int position;
        const char* begin;
        const char* end;
    };
    // The steps build on each other: each expects the other label as the earlier steps left it.
    // Codes 65, 32 and 255 are followed by their character, while 0 and 31 show the number alone.
    const Step steps[] = {
        {rangeBeginSlider, 65, "BeginRange:65:A", "End range:0"},
        {rangeEndSlider, 32, "BeginRange:65:A", "End range:32: "},
        {rangeEndSlider, 31, "BeginRange:65:A", "End range:31"},
        {rangeBeginSlider, 0, "BeginRange:0", "End range:31"},
        {rangeBeginSlider, 255, "BeginRange:255:ÿ", "End range:31"},
    };
    for (const Step& step : steps) {
        headless::moveSlider(step.slider, step.position);
        run();
        EXPECT_EQ(headless::widgetText(rangeBeginLabel), step.begin);
        EXPECT_EQ(headless::widgetText(rangeEndLabel), step.end);
    }
}

TEST_F(EditorTest, TypingIntoTheDataFieldIsReplacedAtTheNextRedraw) {
    tk::setWidgetText(dataField, "1,2,3");
    headless::clickButton(rangeCheck);
    run();
    // Ticking the check box does not rewrite the field, so the typed text is still there; moving
    // to another glyph does and replaces it with that glyph's rows.
    EXPECT_EQ(headless::widgetText(dataField), "1,2,3");
    EXPECT_TRUE(tk::isChecked(rangeCheck));
    headless::releaseKey(tk::keyRight);
    run();
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
}
