// A change of a few glyphs redraws only the cells and squares that show
// them, and still leaves every picture as a full redraw would, also after a
// drawing that failed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST_F(PartialRedrawTest, PointerFeedbackIsClearedByTheNextChange) {
    headless::movePointer(gridCanvas, 40, 40);
    run();
    EXPECT_NE(firstDifference(state), "");
    paintFirstPixel();
    EXPECT_EQ(firstDifference(state), "");
}

}  // namespace
