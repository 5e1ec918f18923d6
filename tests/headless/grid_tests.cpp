/*
 * Drives a 16 x 16 grid of glyph cells through a headless toolkit and checks the program state,
 * window caption, grid image and canvases that result. The fixture starts the program before each
 * test; a test then sends input or switches on a drawing failure, calls run(), and only then
 * checks. gridImage holds the plain glyph picture, while the cursor, hover outline and drag
 * picture are seen on gridCanvas alone. Tests that write glyph bytes or colours directly into the
 * state need a full redraw before the views show them.
 */
#include "editor/handles.h"
#include "editor/redraw.h"
#include "program_harness.h"

using headless::Message;

namespace {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour cursor = rgb(0, 255, 127);
constexpr Colour green = rgb(0, 255, 0);
constexpr Colour red = rgb(255, 0, 0);

Colour gridPixel(int x, int y) { return headless::canvasPixel(gridCanvas, x, y); }

}  // namespace

class GridTest : public ProgramTest {
protected:
    void SetUp() override { start(); }

    // Cells are 16 pixels square, so the offsets 5 and 9 land inside the cell: (3, 2) becomes
    // pixel (53, 41). It calls run() itself, so callers can check straight away.
    void clickCell(int column, int row) {
        headless::click(gridCanvas, tk::leftButton, 16 * column + 5, 16 * row + 9);
        run();
    }
};

TEST_F(GridTest, ClickSelectsTheCellAndRewritesTheCaption) {
    clickCell(3, 2);
    // Codes run along the rows: 3 + 16 * 2 = 35.
    EXPECT_EQ(state.currentCode, 35);
    EXPECT_EQ(state.cursorColumn, 3);
    EXPECT_EQ(state.cursorRow, 2);
    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a 35($23)'#'");
    clickCell(0, 0);
    // Code 0 gets no quoted character after the number.
    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a 0($00)");
    clickCell(1, 4);
    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a 65($41)'A'");
    clickCell(15, 15);
    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a 255($FF)'ÿ'");
}

TEST_F(GridTest, RightClickSelectsThenOpensThePopup) {
    // Pixel (65, 193) lies in column 4, row 12, which is code 4 + 16 * 12 = 196.
    headless::click(gridCanvas, tk::rightButton, 16 * 4 + 1, 16 * 12 + 1);
    run();
    EXPECT_EQ(state.currentCode, 196);
    EXPECT_EQ(headless::popupMenuCount(), 1);
}

TEST_F(GridTest, ClickOnTheBorderPastTheGridSelectsNothing) {
    clickCell(2, 2);
    // The cells cover pixels 0 to 255, so x = 257 and y = 258 are both past them. Code 34 must
    // survive both clicks, yet the right click still opens the popup.
    headless::click(gridCanvas, tk::leftButton, 257, 20);
    headless::click(gridCanvas, tk::rightButton, 20, 258);
    run();
    EXPECT_EQ(state.currentCode, 34);
    EXPECT_EQ(headless::popupMenuCount(), 1);
}

TEST_F(GridTest, ArrowKeysMoveOnReleaseAndStopAtTheEdges) {
    struct Step {
        int key;
        bool autoRepeat;
        int column;
        int row;
    };
    // Each step starts where the previous one ended, so the order matters. Auto-repeat releases
    // leave the cursor where it is, as do keys other than the arrows.
    const Step steps[] = {
        {tk::keyLeft, false, 0, 0}, {tk::keyUp, false, 0, 0},     {tk::keyRight, false, 1, 0},
        {tk::keyRight, true, 1, 0}, {tk::keyDown, true, 1, 0},    {tk::keyDown, false, 1, 1},
        {tk::keyLeft, false, 0, 1}, {tk::keyInsert, false, 0, 1}, {'A', false, 0, 1},
    };
    for (const Step& step : steps) {
        headless::releaseKey(step.key, step.autoRepeat);
        run();
        EXPECT_EQ(state.cursorColumn, step.column) << step.key;
        EXPECT_EQ(state.cursorRow, step.row) << step.key;
        EXPECT_EQ(state.currentCode, step.column + 16 * step.row);
    }
    EXPECT_EQ(headless::windowCaption(mainWindow), "tessery v2 0.9a 16($10)");
}

TEST_F(GridTest, RightAtTheLastColumnDoesNotWrap) {
    clickCell(15, 3);
    headless::releaseKey(tk::keyRight);
    run();
    // 15 + 16 * 3 = 63; a wrap into the next row would give 64.
    EXPECT_EQ(state.currentCode, 63);
    clickCell(15, 15);
    headless::releaseKey(tk::keyDown);
    headless::releaseKey(tk::keyRight);
    run();
    EXPECT_EQ(state.currentCode, 255);
}

TEST_F(GridTest, CursorCoversTheOddHalfOfTheCell) {
    glyphRow(65, 0) = 0xFF;  // the top row of glyph 65 is ink
    refreshAll(state);       // written behind the views' back; a cursor move redraws only the cursor's cells
    clickCell(1, 4);
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 16; ++dx) {
            // Pixels with an odd dx + dy take the cursor colour and the rest show the glyph. One
            // glyph row is two pixels high, so the inked row 0 fills dy 0 and 1.
            const Colour expected = (dx + dy) % 2 == 1 ? cursor : (dy < 2 ? white : black);
            ASSERT_EQ(gridPixel(16 + dx, 64 + dy), expected) << dx << "," << dy;
        }
    }
    // 0 + 1 is odd, so this pixel had the cursor colour while cell 0 was selected.
    EXPECT_EQ(gridPixel(0, 1), black);  // the old cell lost its cursor
}

TEST_F(GridTest, GlyphPixelsAreTwoByTwoBlocksInInkAndPaper) {
    glyphRow(200, 3) = 0x20;  // row 3, column 2 of glyph 200
    state.set.ink = rgb(10, 20, 30);
    state.set.paper = rgb(200, 100, 50);
    clickCell(200 % 16, 200 / 16);
    headless::chooseMenu(command::shiftDown);  // shift down: row 4 now, and a full redraw
    run();
    const int left = 16 * (200 % 16);
    const int top = 16 * (200 / 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Halving maps a pixel back to its glyph bit: column 2 covers x 4 and 5, row 4 covers
            // y 8 and 9.
            const bool ink = x / 2 == 2 && y / 2 == 4;
            // Read from the image because the selected cell has the cursor pattern over it on the
            // canvas.
            ASSERT_EQ(headless::imagePixel(gridImage, left + x, top + y), ink ? rgb(10, 20, 30) : rgb(200, 100, 50))
                << x << "," << y;
        }
    }
    // 4 + 8 is even, so the cursor pattern leaves this ink pixel visible.
    EXPECT_EQ(gridPixel(left + 4, top + 8), rgb(10, 20, 30));
}

TEST_F(GridTest, HoverOutlinesTheCellUnderThePointer) {
    // Pixel (87, 99) is in column 5, row 6, whose edges are x 80 and 95, y 96 and 111.
    headless::movePointer(gridCanvas, 16 * 5 + 7, 16 * 6 + 3);
    run();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(gridPixel(80 + i, 96), green);
        EXPECT_EQ(gridPixel(80 + i, 111), green);
        EXPECT_EQ(gridPixel(80, 96 + i), green);
        EXPECT_EQ(gridPixel(95, 96 + i), green);
    }
    EXPECT_EQ(gridPixel(81, 97), black);
    // Hovering does not move the selection: cell 0 keeps its cursor.
    EXPECT_EQ(gridPixel(1, 0), cursor);
    // The next move repaints from gridImage: the old outline goes.
    headless::movePointer(gridCanvas, -10, 3);
    run();
    EXPECT_EQ(gridPixel(80, 96), black);
    EXPECT_EQ(gridPixel(0, 8), green);  // 10 pixels left still outlines column 0
    EXPECT_EQ(gridPixel(2, 0), green);
}

TEST_F(GridTest, DragShowsThePictureAtThePointerAndARedOutline) {
    glyphRow(3, 0) = 0x80;  // top-left pixel of glyph 3
    refreshAll(state);      // rebuilds gridImage
    headless::pressButton(gridCanvas, tk::leftButton, 16 * 3 + 2, 2);
    // The picture's top-left corner goes to the pointer itself, so its ink covers x 101 to 102 and
    // y 77 to 78. The outline snaps to the cell below the pointer, with its corner at (96, 64).
    headless::movePointer(gridCanvas, 101, 77);
    run();
    ASSERT_EQ(state.drag.active, 1);
    EXPECT_EQ(state.drag.source, 3);
    EXPECT_EQ(gridPixel(101, 77), white);  // the 2 x 2 ink block at the pointer
    EXPECT_EQ(gridPixel(102, 78), white);
    EXPECT_EQ(gridPixel(103, 78), black);  // the picture's paper
    EXPECT_EQ(gridPixel(103, 79), red);    // the outline of cell (6, 4) lies over the picture
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(gridPixel(96 + i, 64), red);
        EXPECT_EQ(gridPixel(111, 64 + i), red);
    }
    EXPECT_EQ(tk::imageRaster(dragImage), nullptr);  // freed after every move
    // Cut off at the canvas edge without harm.
    headless::movePointer(gridCanvas, 250, 250);
    run();
    EXPECT_EQ(gridPixel(250, 250), white);
    headless::movePointer(gridCanvas, 300, -40);
    run();
    // The picture has gone from its former place, and the paper shows again.
    EXPECT_EQ(gridPixel(250, 250), black);
}

TEST_F(GridTest, EachDrawingFailureIsReportedByItsStep) {
    struct Case {
        const char* drawing;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*fail)(bool);
        std::vector<Message> expected;
    };
    const Case cases[] = {
        {"grid image",
         [](bool fail) { headless::failDrawing(gridImage, fail); },
         {{"tessery", "draw image char error!"}}},
        {"grid canvas",
         [](bool fail) { headless::failDrawing(gridCanvas, fail); },
         {{"tessery", "draw cursor error!"}}},
        {"editor canvas",
         [](bool fail) { headless::failDrawing(editorCanvas, fail); },
         {{"tessery", "draw character error!"}}},
    };
    for (const Case& c : cases) {
        // Messages must be emptied for each case, or those of the previous one would fail the
        // comparison.
        headless::clearMessages();
        c.fail(true);
        headless::chooseMenu(command::invert);  // invert: one refreshAll
        run();
        // Comparing the whole list also proves that one failing step adds no messages from the
        // others.
        EXPECT_EQ(headless::messages(), c.expected) << c.drawing;
        // Left on, this failure would add its message to the next case.
        c.fail(false);
    }
    EXPECT_FALSE(ended);
}

TEST_F(GridTest, AFailedGridImageStillRefreshesTheCanvasAndEditor) {
    headless::failDrawing(gridImage);
    headless::chooseMenu(command::invert);
    run();
    // The old picture (all paper) is shown, the editor shows the inverted glyph.
    EXPECT_EQ(headless::imagePixel(gridImage, 4, 4), black);
    EXPECT_EQ(headless::canvasPixel(editorCanvas, 5, 5), white);
    // The blank glyph has eight zero rows, and inverting each gives 255.
    EXPECT_EQ(headless::widgetText(dataField), "255,255,255,255,255,255,255,255");
}

TEST_F(GridTest, FeedbackThatCannotBeDrawnIsSkippedSilently) {
    headless::failDrawing(gridCanvas);
    headless::movePointer(gridCanvas, 40, 40);
    headless::pressButton(gridCanvas, tk::leftButton, 40, 40);
    // Hover, press and drag all meet the failing canvas. Unlike a menu refresh, which reports the
    // cursor step, they must leave no message.
    headless::movePointer(gridCanvas, 60, 40);
    run();
    EXPECT_TRUE(headless::messages().empty());
    // The drag picture must not stay allocated when it could not be shown.
    EXPECT_EQ(tk::imageRaster(dragImage), nullptr);
}
