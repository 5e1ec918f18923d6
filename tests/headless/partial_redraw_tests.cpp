// A change of a few glyphs redraws only the cells and squares that show
// them, and still leaves every picture as a full redraw would, also after a
// drawing that failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/handles.h"
#include "expected_pictures.h"
#include "program_harness.h"

namespace {

constexpr Colour sentinel = rgb(1, 2, 3);

Raster& writable(tk::WidgetId canvas) { return *const_cast<Raster*>(headless::canvasRaster(canvas)); }

// The first pixel that differs from a fresh rendering, or an empty text.
std::string firstDifference(const EditorState& state) {
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (headless::imagePixel(gridImage, x, y) != expectedGridPixel(state, x, y)) return "gridImage";
            if (headless::canvasPixel(gridCanvas, x, y) != expectedGridCanvasPixel(state, x, y)) return "grid canvas";
            if (x < 128 && y < 128 && headless::canvasPixel(editorCanvas, x, y) != expectedEditorPixel(state, x, y)) {
                return "editor";
            }
        }
    }
    const tk::Point map = expectedMapSize(state);
    for (int y = 0; y < map.y; ++y) {
        for (int x = 0; x < map.x; ++x) {
            if (headless::canvasPixel(mapCanvas, x, y) != expectedMapPixel(state, x, y)) return "map";
        }
    }
    return {};
}

class PartialRedrawTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        choose(command::mapAtari40x24);
    }

    // Sets pixel (0, 0) of the current glyph with one press on the editor.
    void paintFirstPixel() {
        headless::pressButton(editorCanvas, tk::leftButton, 5, 5);
        headless::releaseButton(editorCanvas, tk::leftButton, 5, 5);
        run();
    }

    // Clears it again with the right button.
    void clearFirstPixel() {
        headless::pressButton(editorCanvas, tk::rightButton, 5, 5);
        headless::releaseButton(editorCanvas, tk::rightButton, 5, 5);
        run();
    }

    // Inverts glyph 5 alone through the range.
    void invertGlyphFive() {
        headless::moveSlider(rangeBeginSlider, 5);
        headless::moveSlider(rangeEndSlider, 5);
        headless::clickButton(rangeCheck);
        choose(command::invert);
    }
};

TEST_F(PartialRedrawTest, APaintingMoveLeavesWhatShowsOtherGlyphsUntouched) {
    // Sentinels where glyph 0 does not show: glyph 200's grid cell, the
    // editor's last square and the map cell (1, 0), which shows glyph 1.
    fillBox(writable(gridCanvas), Box{16 * 8 + 3, 16 * 12 + 3, 1, 1}, pixelOf(sentinel));
    fillBox(writable(editorCanvas), Box{16 * 7 + 3, 16 * 7 + 3, 1, 1}, pixelOf(sentinel));
    fillBox(writable(mapCanvas), Box{8 + 3, 3, 1, 1}, pixelOf(sentinel));
    paintFirstPixel();
    EXPECT_EQ(headless::canvasPixel(gridCanvas, 16 * 8 + 3, 16 * 12 + 3), sentinel);
    EXPECT_EQ(headless::canvasPixel(editorCanvas, 16 * 7 + 3, 16 * 7 + 3), sentinel);
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 8 + 3, 3), sentinel);
    // What shows glyph 0 is redrawn: its grid cell, the editor's square, the
    // map cell (0, 0), the only one of the 40 x 24 map (code x + y) to show it.
    EXPECT_EQ(headless::imagePixel(gridImage, 1, 1), state.set.ink);
    EXPECT_EQ(headless::canvasPixel(gridCanvas, 0, 0), state.set.ink);
    EXPECT_EQ(headless::canvasPixel(editorCanvas, 7, 7), state.set.ink);
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 0, 0), state.set.ink);
    // A whole-set change redraws everything, sentinels included.
    choose(command::eraseCharset);
    EXPECT_EQ(firstDifference(state), "");
}

TEST_F(PartialRedrawTest, APictureWhoseDrawingFailedIsWholeAgainAtTheNextChange) {
    struct Case {
        const char* drawing;
        std::function<void(bool)> fail;
        std::string message;
    };
    const Case cases[] = {
        {"grid image", [](bool fail) { headless::failDrawing(gridImage, fail); }, "draw image char error!"},
        {"grid canvas", [](bool fail) { headless::failDrawing(gridCanvas, fail); }, "draw cursor error!"},
        {"editor canvas", [](bool fail) { headless::failDrawing(editorCanvas, fail); }, "draw character error!"},
        {"map canvas", [](bool fail) { headless::failDrawing(mapCanvas, fail); }, "draw char map error!"},
    };
    for (const Case& c : cases) {
        headless::reset();
        state = EditorState{};
        SetUp();
        c.fail(true);
        paintFirstPixel();
        EXPECT_EQ(headless::messages(), (std::vector<headless::Message>{{"tessery", c.message}})) << c.drawing;
        EXPECT_NE(firstDifference(state), "") << c.drawing;
        c.fail(false);
        invertGlyphFive();
        EXPECT_EQ(firstDifference(state), "") << c.drawing;
    }
}

const tk::CommandId colourModes[] = {command::screenC64Hires, command::screenC64Multicolour,
                                     command::screenC64ExtendedBackground, command::screenZxAttributes};

// A colour byte for every cell, multicolour ones (bit 3) among them, and
// codes that use the extended backgrounds.
void colourEveryCell(EditorState& state) {
    for (int x = 0; x < model::mapMaxColumns; ++x) {
        for (int y = 0; y < model::mapMaxRows; ++y) {
            model::setMapColour(state.map, x, y, static_cast<std::uint8_t>(x * 11 + y * 5));
            model::setMapCell(state.map, x, y, (x + 64 * y) & 0xFF);
        }
    }
    state.map.screen = model::ScreenColours{{6, 2, 5, 7}, 3, 4, 14};
}

TEST_F(PartialRedrawTest, InAColourModeAPaintingMoveRedrawsWhatShowsTheGlyphAndNothingElse) {
    for (const tk::CommandId mode : colourModes) {
        headless::reset();
        state = EditorState{};
        SetUp();
        colourEveryCell(state);
        state.screen.colour = 9;
        choose(mode);
        ASSERT_EQ(firstDifference(state), "") << tk::numberOf(mode);
        // Cell (1, 0) shows glyph 1, which the painting leaves alone.
        fillBox(writable(mapCanvas), Box{32 + 8 + 3, 32 + 3, 1, 1}, pixelOf(sentinel));
        paintFirstPixel();
        EXPECT_EQ(headless::canvasPixel(mapCanvas, 32 + 8 + 3, 32 + 3), sentinel) << tk::numberOf(mode);
        fillBox(writable(mapCanvas), Box{32 + 8 + 3, 32 + 3, 1, 1},
                pixelOf(expectedMapPixel(state, 32 + 8 + 3, 32 + 3)));
        // The cells that show glyph 0 are drawn again: (0, 0) and, in extended
        // background mode, those of codes 64, 128 and 192 below it.
        fillBox(writable(mapCanvas), Box{32, 32, 8, 8}, pixelOf(sentinel));
        if (mode == command::screenC64ExtendedBackground)
            fillBox(writable(mapCanvas), Box{32, 32 + 8, 8, 8}, pixelOf(sentinel));
        clearFirstPixel();
        EXPECT_EQ(firstDifference(state), "") << tk::numberOf(mode);
    }
}

TEST_F(PartialRedrawTest, InAColourModeAStrokeOnTheMapRedrawsThePaintedCellsAlone) {
    for (const tk::CommandId mode : colourModes) {
        headless::reset();
        state = EditorState{};
        SetUp();
        colourEveryCell(state);
        choose(mode);
        choose(command::paintBoth);
        // A sentinel on a cell the stroke does not reach, and one on the border.
        fillBox(writable(mapCanvas), Box{32 + 8 * 10 + 3, 32 + 8 * 10 + 3, 1, 1}, pixelOf(sentinel));
        fillBox(writable(mapCanvas), Box{5, 5, 1, 1}, pixelOf(sentinel));
        headless::pressButton(mapCanvas, tk::leftButton, 32 + 3, 32 + 3);
        headless::movePointer(mapCanvas, 32 + 8 * 5 + 3, 32 + 3);
        headless::releaseButton(mapCanvas, tk::leftButton, 32 + 8 * 5 + 3, 32 + 3);
        run();
        EXPECT_EQ(headless::canvasPixel(mapCanvas, 32 + 8 * 10 + 3, 32 + 8 * 10 + 3), sentinel);
        EXPECT_EQ(headless::canvasPixel(mapCanvas, 5, 5), sentinel);
        for (int x = 0; x <= 5; ++x) {
            for (int px = 0; px < 8; ++px) {
                for (int py = 0; py < 8; ++py) {
                    ASSERT_EQ(headless::canvasPixel(mapCanvas, 32 + 8 * x + px, 32 + py),
                              expectedMapPixel(state, 32 + 8 * x + px, 32 + py))
                        << tk::numberOf(mode) << " cell " << x;
                }
            }
        }
        // A failed drawing leaves the map to be drawn whole at the next change.
        headless::failDrawing(mapCanvas);
        headless::click(mapCanvas, tk::leftButton, 32 + 8 * 7 + 3, 32 + 3);
        run();
        headless::failDrawing(mapCanvas, false);
        headless::click(mapCanvas, tk::leftButton, 32 + 8 * 8 + 3, 32 + 3);
        run();
        EXPECT_EQ(firstDifference(state), "") << tk::numberOf(mode);
    }
}

constexpr tk::WidgetId canvases[] = {gridCanvas, editorCanvas, mapCanvas};

void forgetPresented() {
    for (const tk::WidgetId canvas : canvases) headless::takePresentedBoxes(canvas);
}

bool inside(Box inner, Box outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The boxes a canvas showed that lie in none of the given ones.
int boxesOutside(tk::WidgetId canvas, const std::vector<Box>& allowed) {
    int outside = 0;
    for (const Box& box : headless::takePresentedBoxes(canvas)) {
        if (std::none_of(allowed.begin(), allowed.end(), [&box](Box within) { return inside(box, within); })) ++outside;
    }
    return outside;
}

Box gridCell(int column, int row) { return Box{16 * column, 16 * row, 16, 16}; }
Box mapCellBox(int x, int y) { return Box{8 * x, 8 * y, 8, 8}; }

TEST_F(PartialRedrawTest, AMoveThatChangesNothingDrawsAndShowsNothing) {
    struct Case {
        const char* name;
        void (*before)();  // ends with the button held where a stroke is open
        void (*move)();
    };
    const Case cases[] = {
        {"a move inside the editor's square", [] { headless::pressButton(editorCanvas, tk::leftButton, 5, 5); },
         [] { headless::movePointer(editorCanvas, 12, 9); }},
        {"a move onto a pixel set already",
         [] {
             headless::click(editorCanvas, tk::leftButton, 21, 5);
             headless::pressButton(editorCanvas, tk::leftButton, 5, 5);
         },
         [] { headless::movePointer(editorCanvas, 21, 5); }},
        {"a clear of a clear pixel", [] {}, [] { headless::pressButton(editorCanvas, tk::rightButton, 40, 40); }},
        {"a move inside the map's cell", [] { headless::pressButton(mapCanvas, tk::leftButton, 8 * 3 + 1, 8 * 2 + 1); },
         [] { headless::movePointer(mapCanvas, 8 * 3 + 6, 8 * 2 + 7); }},
        // The cursor is on code 0, which cell (0, 0) of the ramp holds.
        {"a press on a cell that holds the code", [] {},
         [] { headless::pressButton(mapCanvas, tk::leftButton, 3, 3); }},
        {"a fill of a filled map", [] { headless::chooseMenu(command::fillMap); },
         [] { headless::chooseMenu(command::fillMap); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        state = EditorState{};
        SetUp();
        c.before();
        run();
        const std::string listing = headless::widgetText(dataField);
        forgetPresented();
        c.move();
        run();
        for (const tk::WidgetId canvas : canvases) {
            EXPECT_TRUE(headless::takePresentedBoxes(canvas).empty()) << tk::numberOf(canvas);
        }
        EXPECT_EQ(headless::widgetText(dataField), listing);
        EXPECT_EQ(firstDifference(state), "");
    }
}

TEST_F(PartialRedrawTest, AMapStrokeShowsThePaintedCellsAlone) {
    selectCode(200);
    forgetPresented();
    headless::pressButton(mapCanvas, tk::leftButton, 8 * 2 + 3, 8 * 3 + 3);
    headless::movePointer(mapCanvas, 8 * 5 + 3, 8 * 3 + 3);
    run();
    EXPECT_EQ(boxesOutside(mapCanvas, {mapCellBox(2, 3), mapCellBox(3, 3), mapCellBox(4, 3), mapCellBox(5, 3)}), 0);
    EXPECT_EQ(firstDifference(state), "");
    // The move along the same row shows the cells it paints.
    headless::movePointer(mapCanvas, 8 * 7 + 3, 8 * 3 + 3);
    run();
    const std::vector<Box> shown = headless::takePresentedBoxes(mapCanvas);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(inside(shown[0], mapCellBox(6, 3)) && inside(shown[1], mapCellBox(7, 3)));
    headless::releaseButton(mapCanvas, tk::leftButton, 8 * 7 + 3, 8 * 3 + 3);
    run();
    EXPECT_EQ(firstDifference(state), "");
}

// The cells that show the glyph painted are found once for a stroke; any
// change of the map's cells finds them again.
TEST_F(PartialRedrawTest, APaintingMoveRedrawsTheCellsThatShowTheGlyphSinceTheMapChanged) {
    struct Case {
        const char* name;
        void (*changeMap)();
    };
    const Case cases[] = {
        {"a painted cell", [] { headless::click(mapCanvas, tk::leftButton, 8 * 9 + 3, 8 * 7 + 3); }},
        {"a fill", [] { headless::chooseMenu(command::fillMap); }},
        {"a new size", [] { headless::chooseMenu(command::mapPc80x50); }},
        {"an undo of a painted cell",
         [] {
             headless::click(mapCanvas, tk::leftButton, 8 * 9 + 3, 8 * 7 + 3);
             headless::chooseMenu(command::undo);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        state = EditorState{};
        SetUp();
        paintFirstPixel();
        c.changeMap();
        run();
        headless::click(editorCanvas, tk::leftButton, 16 * 3 + 5, 16 * 4 + 5);
        run();
        EXPECT_EQ(firstDifference(state), "");
    }
}

TEST_F(PartialRedrawTest, HoverAndTheCursorShowOnlyTheCellsTheyLeaveAndEnter) {
    forgetPresented();
    headless::movePointer(gridCanvas, 16 * 5 + 3, 16 * 6 + 3);
    run();
    EXPECT_EQ(boxesOutside(gridCanvas, {gridCell(5, 6)}), 0);
    headless::movePointer(gridCanvas, 16 * 5 + 12, 16 * 6 + 9);
    run();
    EXPECT_TRUE(headless::takePresentedBoxes(gridCanvas).empty());
    headless::movePointer(gridCanvas, 16 * 6 + 3, 16 * 6 + 3);
    run();
    EXPECT_EQ(boxesOutside(gridCanvas, {gridCell(5, 6), gridCell(6, 6)}), 0);
    // The cell left shows what a full redraw shows.
    for (int y = 16 * 6; y < 16 * 7; ++y) {
        for (int x = 16 * 5; x < 16 * 6; ++x) {
            ASSERT_EQ(headless::canvasPixel(gridCanvas, x, y), expectedGridCanvasPixel(state, x, y)) << x << "," << y;
        }
    }
    // A cursor move: its two cells and the hover's, which it clears.
    headless::releaseKey(tk::keyRight);
    run();
    EXPECT_EQ(state.currentCode, 1);
    EXPECT_EQ(boxesOutside(gridCanvas, {gridCell(0, 0), gridCell(1, 0), gridCell(6, 6)}), 0);
    EXPECT_EQ(firstDifference(state), "");
}

TEST_F(PartialRedrawTest, PointerFeedbackIsClearedByTheNextChange) {
    headless::movePointer(gridCanvas, 40, 40);
    run();
    EXPECT_NE(firstDifference(state), "");
    paintFirstPixel();
    EXPECT_EQ(firstDifference(state), "");
}

}  // namespace
