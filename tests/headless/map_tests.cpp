/*
 * Drives the character map of the headless program: menu commands and pointer events go in through
 * the harness, run() handles them, and then cells, window boxes, canvas pixels, files and messages
 * are checked. The map starts as a ramp, cell (x, y) holding x + y, so a cell that is wrong or
 * misplaced shows by its code. mapMismatch compares the canvas with the state, and several tests
 * alter a glyph directly in the state so that only a real redraw can show it. MapTest starts the
 * program before each test; the test without a map window starts it itself, because the failure
 * must be arranged first.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "editor/handles.h"
#include "editor/map_view.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);

struct MapSize {
    tk::CommandId command;
    const char* caption;
    int columns;
    int rows;
};
// The resize test picks entries by index to grow and shrink the map in a certain order, so moving
// an entry changes what that test covers.
const MapSize mapSizes[] = {{command::mapZx32x24, "ZX 32x24", 32, 24},
                            {command::mapAtari40x24, "Atari/C64 40x24", 40, 24},
                            {command::mapPc80x50, "PC 80x50", 80, 50},
                            {command::mapUssr64x30, "USSR 64x30", 64, 30}};

Colour mapPixel(int x, int y) { return headless::canvasPixel(mapCanvas, x, y); }

// The first pixel of the visible map that does not show its cell's glyph in
// ink and paper, or nothing when all agree.
std::optional<std::string> mapMismatch(const EditorState& state) {
    // Checks only the visible columns and rows; the canvas may be larger than the map, and what
    // lies beyond is not looked at. The scan goes row by row from the left, so "map 26,2" names
    // the topmost wrong pixel, here in cell (3, 0).
    const Raster* canvas = headless::canvasRaster(mapCanvas);
    // A missing canvas counts as a mismatch, so a test that expects agreement cannot pass with
    // nothing to compare.
    if (canvas == nullptr) return "no map canvas";
    for (int y = 0; y < 8 * state.map.rows; ++y) {
        for (int x = 0; x < 8 * state.map.columns; ++x) {
            const int code = model::mapCell(state.map, x / 8, y / 8);
            const std::uint8_t row = model::glyphRow(state.set.glyphs, code, y % 8);
            // The highest bit is the leftmost pixel: x % 8 of 0 tests 0x80 and 7 tests 0x01.
            const Colour expected = (row & (0x80u >> (x % 8))) ? state.set.ink : state.set.paper;
            if (mapPixel(x, y) != expected) return "map " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return std::nullopt;
}

// Also true for a raster without pixels, so the size has to be checked before this result means
// anything.
bool allWhite(const Raster& raster) {
    return std::all_of(raster.pixels.begin(), raster.pixels.end(), [](Pixel p) { return colourOf(p) == white; });
}

struct Cell {
    int x;
    int y;
    bool operator==(const Cell&) const = default;
};

// The cells whose codes differ between two maps, columns first.
std::vector<Cell> changedCells(const model::ScreenMap& before, const model::ScreenMap& after) {
    // Compares the whole storage, hidden cells included, so a stray write outside the visible map
    // is found too. The result runs down one column before the next, and expected lists must be in
    // that same order.
    std::vector<Cell> changed;
    for (int x = 0; x < model::mapMaxColumns; ++x) {
        for (int y = 0; y < model::mapMaxRows; ++y) {
            // Cells are stored column by column: the next index is the next row down, and a step
            // of mapMaxRows is the next column. Map files, by contrast, go row by row.
            const std::size_t i = static_cast<std::size_t>(x) * model::mapMaxRows + static_cast<std::size_t>(y);
            if (before.cells[i] != after.cells[i]) changed.push_back({x, y});
        }
    }
    return changed;
}

// googletest finds this by argument lookup, so it has to stay in the namespace of Cell. Without it
// a failed comparison would print cells as raw bytes.
void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.x << "," << cell.y << ")"; }

}  // namespace

class MapTest : public ProgramTest {
protected:
    // Tests of this class begin with the program already running, so anything that must be
    // arranged before the start cannot be done in their bodies.
    void SetUp() override { start(); }

    // Both bounds are inclusive: 0 to 80 and 0 to 50 covers 81 by 51 cells, one column and one row
    // more than the largest size shows.
    bool cellsHoldTheRamp(int fromColumn, int toColumn, int fromRow, int toRow) const {
        for (int x = fromColumn; x <= toColumn; ++x) {
            for (int y = fromRow; y <= toRow; ++y) {
                if (model::mapCell(state.map, x, y) != x + y) return false;
            }
        }
        return true;
    }

    // Takes counts, not last indexes, unlike the ramp check above: 40 and 24 covers columns 0 to
    // 39 and rows 0 to 23.
    bool cellsHold(int code, int columns, int rows) const {
        for (int x = 0; x < columns; ++x) {
            for (int y = 0; y < rows; ++y) {
                if (model::mapCell(state.map, x, y) != code) return false;
            }
        }
        return true;
    }
};

TEST_F(MapTest, TheHiddenWindowWaitsBesideTheMainWindowWithTheRamp) {
    ASSERT_TRUE(headless::windowExists(mapWindow));
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_EQ(headless::windowCaption(mapWindow), "Character map");
    const Box main = headless::windowInnerBox(mainWindow);
    const Box map = headless::windowInnerBox(mapWindow);
    EXPECT_EQ(map.left, main.left + 40);
    EXPECT_EQ(map.top, main.top + 40);
    EXPECT_EQ(map.width, 640);
    EXPECT_EQ(map.height, 400);
    EXPECT_EQ(headless::widgetWindow(mapCanvas), mapWindow);
    const Box canvas = headless::widgetBox(mapCanvas);
    EXPECT_EQ((std::array{canvas.left, canvas.top, canvas.width, canvas.height}), (std::array{0, 0, 640, 400}));
    // Nothing is drawn before the first refresh or size command.
    const Raster* raster = headless::canvasRaster(mapCanvas);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->width, 640);
    EXPECT_EQ(raster->height, 400);
    EXPECT_TRUE(allWhite(*raster));
    EXPECT_TRUE(cellsHoldTheRamp(0, 80, 0, 50));
    EXPECT_EQ(state.map.columns, 40);
    EXPECT_EQ(state.map.rows, 24);
    EXPECT_EQ(state.mapWindowAvailable, 1);
    // A press on the map does not take the keyboard focus from the grid.
    headless::click(mapCanvas, tk::leftButton, 3, 3);
    // The arrow key goes wherever the focus is. That the current code moves from 0 to 1 shows that
    // the grid still receives keys after the press on the map.
    headless::releaseKey(tk::keyRight);
    run();
    EXPECT_EQ(headless::focusWidget(), gridCanvas);
    EXPECT_EQ(state.currentCode, 1);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapTest, EachSizeCommandResizesWindowAndCanvasAndShowsTheMap) {
    // Holds where the window is expected to be. It is updated each time the test moves the window,
    // so the next size command is checked against the moved position.
    Box start = headless::windowInnerBox(mapWindow);
    // Codes 0..128 get glyphs of their own, so that every cell's picture counts.
    for (std::size_t i = 0; i < 8 * 129; ++i) state.set.glyphs[i] = static_cast<std::uint8_t>(i * 13 + i / 8);
    // Starts with the size the program already has, then grows, shrinks, grows again and returns,
    // so leftovers of a larger or smaller picture would be noticed.
    const MapSize order[] = {mapSizes[1], mapSizes[2], mapSizes[0], mapSizes[3], mapSizes[1]};
    for (const MapSize& size : order) {
        SCOPED_TRACE(size.caption);
        EXPECT_EQ(headless::menuItemCaption(size.command), size.caption);
        // Hides the window first, so that being shown afterwards is the work of the size command.
        headless::closeWindow(mapWindow);
        choose(size.command);
        EXPECT_EQ(state.map.columns, size.columns);
        EXPECT_EQ(state.map.rows, size.rows);
        EXPECT_TRUE(headless::windowShown(mapWindow));
        const Box inner = headless::windowInnerBox(mapWindow);
        EXPECT_EQ((std::array{inner.left, inner.top, inner.width, inner.height}),
                  (std::array{start.left, start.top, 8 * size.columns, 8 * size.rows}));
        const Box canvas = headless::widgetBox(mapCanvas);
        EXPECT_EQ((std::array{canvas.left, canvas.top, canvas.width, canvas.height}),
                  (std::array{0, 0, 8 * size.columns, 8 * size.rows}));
        const Raster* raster = headless::canvasRaster(mapCanvas);
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(raster->width, 8 * size.columns);
        EXPECT_EQ(raster->height, 8 * size.rows);
        EXPECT_EQ(mapMismatch(state), std::nullopt);
        // The user moves the window away; the next size keeps it there.
        start = Box{start.left + 25, start.top + 15, inner.width, inner.height};
        tk::resizeWindow(mapWindow, start.left, start.top, inner.width, inner.height);
        // Shown in front and activated: the main window's shortcuts rest.
        const std::uint8_t before = glyphRow(0, 0);
        headless::pressShortcut('I');
        run();
        EXPECT_EQ(glyphRow(0, 0), before);
        // Activates the main window again, so that the next round's command has to bring the map
        // window to the front anew.
        headless::setActiveWindow(mainWindow);
    }
    // Going through the sizes has changed no cell, hidden ones included; a size only decides how
    // much of the map is seen.
    EXPECT_TRUE(cellsHoldTheRamp(0, 80, 0, 50));
    EXPECT_EQ(headless::menuItemCaption(command::fillMap), "Fill map with current char");
    EXPECT_EQ(headless::menuItemCaption(command::saveCharacterMap), "Character_map");
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapTest, AFarMovePaintsEveryCellOnTheLineFromTheLastPosition) {
    struct Case {
        const char* stroke;
        tk::Point press;
        tk::Point move;
        std::vector<Cell> painted;
    };
    const auto cells = [](int count, Cell (*cell)(int)) {
        std::vector<Cell> all(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = cell(i);
        return all;
    };
    const std::vector<Cell> row0 = cells(40, [](int x) { return Cell{x, 0}; });
    // From (4, 4) to (100, 100) is from cell 0 to cell 100 / 8 = 12 in both directions, hence 13
    // cells.
    const std::vector<Cell> diagonal = cells(13, [](int i) { return Cell{i, i}; });
    // The pointer goes to y = 3000, far past the map, but the stroke must stop painting at the
    // last of the 24 rows.
    const std::vector<Cell> column3 = cells(24, [](int y) { return Cell{3, y}; });
    const Case cases[] = {
        {"across row 0", {4, 4}, {316, 4}, row0},
        {"the diagonal", {4, 4}, {100, 100}, diagonal},
        {"down column 3 and far below", {27, 3}, {27, 3000}, column3},
        {"out to the far left", {4, 4}, {-500, 4}, {{0, 0}}},
    };
    // 250 is not among the codes the map is filled with below, so a painted cell differs from what
    // it held before.
    selectCode(250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stroke);
        // Filled anew for each case, since the strokes of the case before would otherwise hide
        // cells painted with the same code again.
        for (int x = 0; x < model::mapMaxColumns; ++x) {
            for (int y = 0; y < model::mapMaxRows; ++y) model::setMapCell(state.map, x, y, (x + y) % 200);
        }
        const model::ScreenMap before = state.map;
        headless::pressButton(mapCanvas, tk::leftButton, c.press.x, c.press.y);
        // A single move carries the pointer the whole way, so the cells in between can only come
        // from the program filling in the line.
        headless::movePointer(mapCanvas, c.move.x, c.move.y);
        headless::releaseButton(mapCanvas, tk::leftButton, c.move.x, c.move.y);
        run();
        EXPECT_EQ(changedCells(before, state.map), c.painted);
        EXPECT_EQ(mapMismatch(state), std::nullopt);
    }
    // The right button alone paints nothing on the map, near or far.
    const model::ScreenMap before = state.map;
    headless::pressButton(mapCanvas, tk::rightButton, 4, 4);
    headless::movePointer(mapCanvas, 300, 180);
    run();
    EXPECT_EQ(state.map, before);
}

TEST_F(MapTest, ThePcSizeRevealsTheHiddenRampUpTo128) {
    glyphRow(128, 0) = 0x81;  // glyph 128: two corner dots
    glyphRow(128, 7) = 0xFF;  // and a full bottom row
    choose(command::mapAtari40x24);
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    // In the ramp the largest visible code is that of the bottom-right cell: 39 + 23 = 62 here,
    // and 79 + 49 = 128 at 80 by 50. Glyph 128 therefore cannot appear before the larger size is
    // chosen.
    EXPECT_EQ(model::mapCell(state.map, 39, 23), 62);  // the largest code of 40 x 24
    choose(command::mapPc80x50);
    EXPECT_EQ(model::mapCell(state.map, 79, 49), 128);
    // The two checks together cover the cells that 40 by 24 had hidden: the columns to the right
    // over the full height, and the rows below the old map.
    EXPECT_TRUE(cellsHoldTheRamp(40, 79, 0, 49));
    EXPECT_TRUE(cellsHoldTheRamp(0, 39, 24, 49));
    // The bottom-right cell, pixels 632..639 x 392..399, shows glyph 128.
    for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
            const bool ink = (r == 0 && (b == 0 || b == 7)) || r == 7;
            ASSERT_EQ(mapPixel(632 + b, 392 + r), ink ? white : black) << b << "," << r;
        }
    }
    EXPECT_EQ(mapMismatch(state), std::nullopt);
}

TEST_F(MapTest, MinimisedWindowStaysMinimisedAndInactive) {
    choose(command::mapAtari40x24);
    headless::setWindowMinimised(mapWindow, true);
    // The first size command brought the map window to the front, so the main window is made
    // active again before the second one is tried on the minimised window.
    headless::setActiveWindow(mainWindow);
    choose(command::mapUssr64x30);
    EXPECT_TRUE(headless::windowMinimised(mapWindow));
    EXPECT_TRUE(headless::windowShown(mapWindow));
    EXPECT_EQ(headless::windowInnerBox(mapWindow).width, 512);
    EXPECT_EQ(headless::windowInnerBox(mapWindow).height, 240);
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    // The main window stays active: its shortcut still inverts.
    headless::pressShortcut('I');
    run();
    // Glyph 0 is blank at the start, so one invert makes its rows 0xFF. A shortcut that went to
    // the map window would have left them at 0.
    EXPECT_EQ(glyphRow(0, 0), 0xFF);
}

TEST_F(MapTest, ClosingOnlyHidesAndTheNextSizeShowsTheSameMap) {
    choose(command::mapPc80x50);
    selectCode(77);
    // Pixel (562, 366) lies in cell (70, 45), which only the 80 by 50 size shows. The painted code
    // 77 differs from the ramp's 115 there, so losing the map on closing would be seen.
    headless::click(mapCanvas, tk::leftButton, 8 * 70 + 2, 8 * 45 + 6);
    run();
    headless::closeWindow(mapWindow);
    run();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(headless::windowExists(mapWindow));
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_EQ(state.map.columns, 80);
    const model::ScreenMap kept = state.map;
    EXPECT_EQ(model::mapCell(state.map, 70, 45), 77);
    headless::closeWindow(mapWindow);  // closing the hidden window again changes nothing
    choose(command::mapPc80x50);
    EXPECT_TRUE(headless::windowShown(mapWindow));
    EXPECT_EQ(state.map, kept);
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapTest, FillSetsTheVisibleCellsAndKeepsTheHiddenOnes) {
    // Fill neither shows the window nor redraws the grid and the editor.
    selectCode(200);
    // The data field and the grid still show the blank row after the fill, which proves that they
    // were not redrawn, while the map has to show the new one.
    glyphRow(200, 0) = 0x80;  // changed behind the views' back
    choose(command::fillMap);
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_TRUE(cellsHold(200, 40, 24));
    EXPECT_TRUE(cellsHoldTheRamp(40, 80, 0, 50));
    EXPECT_TRUE(cellsHoldTheRamp(0, 39, 24, 50));
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
    // The grid has 16 codes to a row and 16 pixels to a cell. Code 200 is 12 * 16 + 8, so its
    // first pixel is at column 8, row 12; it would be white if the grid had been drawn again.
    EXPECT_EQ(headless::imagePixel(gridImage, 16 * 8, 16 * 12), black);
    EXPECT_EQ(mapMismatch(state), std::nullopt);  // the map shows the new row
    EXPECT_EQ(mapPixel(0, 0), white);

    choose(command::mapPc80x50);
    choose(command::fillMap);
    EXPECT_TRUE(cellsHold(200, 80, 50));
    EXPECT_TRUE(cellsHoldTheRamp(80, 80, 0, 50));  // column 80 and row 50 are never shown
    EXPECT_TRUE(cellsHoldTheRamp(0, 80, 50, 50));
    choose(command::mapZx32x24);
    selectCode(7);
    choose(command::fillMap);
    EXPECT_TRUE(cellsHold(7, 32, 24));
    choose(command::mapPc80x50);
    // The last fill was made at 32 by 24, so 7 stands in that corner and the 200 of the larger
    // fill must have survived everywhere else.
    for (int x = 0; x < 80; ++x) {
        for (int y = 0; y < 50; ++y)
            ASSERT_EQ(model::mapCell(state.map, x, y), x < 32 && y < 24 ? 7 : 200) << x << "," << y;
    }
    EXPECT_EQ(mapMismatch(state), std::nullopt);
}

// Sends one event at a time and compares the whole map before and after it, so each position shows
// exactly which cell it paints, if any.
TEST_F(MapTest, TheLeftButtonPaintsTheCellUnderThePointerAlsoJustOutside) {
    struct Step {
        enum { Press, Move, Release, RightPress, RightRelease } action;
        int x;
        int y;
        std::vector<Cell> painted;
    };
    selectCode(250);  // before any press on the map: the click releases every button
    for (const MapSize& size : mapSizes) {
        SCOPED_TRACE(size.command);
        choose(size.command);
        // The first pixel past the last column, as the next value is the first past the last row.
        // To the left and above, the limit is 8 pixels: truncating division makes -7 / 8 zero,
        // still column 0, while -8 / 8 is -1, no column.
        const int right = 8 * size.columns;
        const int bottom = 8 * size.rows;
        const std::vector<Step> steps = {
            {Step::Press, right - 1, 0, {{size.columns - 1, 0}}},
            {Step::Move, right, 8, {}},  // one past the last column: nothing
            {Step::Move, right - 1, bottom - 1, {{size.columns - 1, size.rows - 1}}},
            {Step::Move, 9, bottom, {}},     // one past the last row
            {Step::Move, -7, 12, {{0, 1}}},  // up to 7 pixels left: column 0
            {Step::Move, -8, 20, {}},        // 8 pixels left: no column
            {Step::Move, 20, -7, {{2, 0}}},
            {Step::Move, 20, -8, {}},
            {Step::Move, -1, -1, {{0, 0}}},
            {Step::Move, 5000, 5000, {}},
            {Step::Release, 30, 30, {}},  // release and click paint nothing
            {Step::Move, 40, 40, {}},     // no button held
            {Step::RightPress, 48, 48, {}},
            {Step::Move, 56, 56, {}},
            {Step::RightRelease, 56, 56, {}},
        };
        bool held = false;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
            // Codes below 200 everywhere, so that a painted 250 stands out.
            for (int x = 0; x < model::mapMaxColumns; ++x) {
                for (int y = 0; y < model::mapMaxRows; ++y) model::setMapCell(state.map, x, y, (x + y) % 200);
            }
            const model::ScreenMap before = state.map;
            switch (step.action) {
                case Step::Press: headless::pressButton(mapCanvas, tk::leftButton, step.x, step.y); break;
                case Step::Move:
                    // Each held move starts from its own position, so that it shows the rule for one
                    // position received; the line between far positions has a test of its own.
                    if (held) headless::releaseButton(mapCanvas, tk::leftButton, step.x, step.y);
                    if (held) headless::pressButton(mapCanvas, tk::leftButton, step.x, step.y);
                    headless::movePointer(mapCanvas, step.x, step.y);
                    break;
                case Step::Release: headless::releaseButton(mapCanvas, tk::leftButton, step.x, step.y); break;
                case Step::RightPress: headless::pressButton(mapCanvas, tk::rightButton, step.x, step.y); break;
                case Step::RightRelease: headless::releaseButton(mapCanvas, tk::rightButton, step.x, step.y); break;
            }
            run();
            // True from the left press through the moves that follow it, and false after the
            // release. The moves at the end, with no button or only the right one, are thus sent
            // without a left press.
            held = step.action == Step::Press || (held && step.action == Step::Move);
            EXPECT_EQ(changedCells(before, state.map), step.painted);
            // The list of changed cells does not tell what was put there, so the code is checked
            // as well.
            for (const Cell& cell : step.painted) EXPECT_EQ(model::mapCell(state.map, cell.x, cell.y), 250);
        }
    }
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapTest, PaintingRedrawsTheMapOnly) {
    choose(command::mapAtari40x24);
    selectCode(3);
    // 0x3C sets pixels 2 to 5 of row 2. Cell (3, 0) begins at x = 24, so the first pixel left out
    // of date there is at (26, 2), the place the mismatch names.
    glyphRow(3, 2) = 0x3C;  // behind the views' back
    headless::pressButton(mapCanvas, tk::leftButton, 8 * 10 + 7, 8 * 5);
    run();
    EXPECT_EQ(model::mapCell(state.map, 10, 5), 3);
    // Only the painted cell is drawn again: cell (3, 0), which shows glyph 3
    // too, still shows its rows from before.
    EXPECT_EQ(mapMismatch(state), "map 26,2");
    // The painted cell (10, 5) begins at pixel (80, 40), so y = 42 is row 2 of its glyph and shows
    // the altered row.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(mapPixel(80 + b, 42), b >= 2 && b <= 5 ? white : black) << b;
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
    // Pixel (52, 4) is pixel 2 of row 2 of glyph 3 in the grid, at two screen pixels to a glyph
    // pixel. The altered row would make it white, so black shows that the grid was left alone.
    EXPECT_EQ(headless::imagePixel(gridImage, 3 * 16 + 4, 4), black);
}

TEST_F(MapTest, AKnownGlyphInAKnownCellInTheSetsColours) {
    choose(command::setZxSpectrum);  // ZX Spectrum: black ink on grey paper
    choose(command::mapAtari40x24);
    selectCode(65);
    // Pixel (43, 19) is in cell (5, 2), which held code 7 in the ramp and now gets 65.
    headless::click(mapCanvas, tk::leftButton, 8 * 5 + 3, 8 * 2 + 3);
    run();
    const Colour ink = black;
    const Colour paper = rgb(203, 203, 203);
    const std::uint8_t capitalA[] = {0x00, 0x3C, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00};
    for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
            ASSERT_EQ(mapPixel(40 + b, 16 + r), (capitalA[r] & (0x80 >> b)) ? ink : paper) << b << "," << r;
        }
    }
    // Cell (6, 2) holds code 8, blank in this set; cell (4, 2) code 6 too.
    for (int r = 0; r < 8; ++r) {
        // 48 is the first pixel column of the cell to the right and 39 the last of the cell to the
        // left. Paper in both shows that the letter has not spilled over its cell.
        EXPECT_EQ(mapPixel(48, 16 + r), paper);
        EXPECT_EQ(mapPixel(39, 16 + r), paper);
    }
    EXPECT_EQ(mapMismatch(state), std::nullopt);
}

TEST_F(MapTest, ATransformRedrawsTheMapWhileItIsHidden) {
    choose(command::invert);  // glyph 0 becomes all ink
    EXPECT_FALSE(headless::windowShown(mapWindow));
    // Cell (0, 0) shows glyph 0 in ink, cell (1, 0) glyph 1 in paper; the
    // canvas keeps its size and its white picture outside the 40 x 24 map.
    EXPECT_EQ(mapPixel(0, 0), white);
    EXPECT_EQ(mapPixel(7, 7), white);
    EXPECT_EQ(mapPixel(8, 0), black);
    // The last pixel of the map, 40 * 8 - 1 by 24 * 8 - 1. One pixel further right or down the
    // canvas is still white, as checked next.
    EXPECT_EQ(mapPixel(319, 191), black);
    EXPECT_EQ(mapPixel(320, 0), white);
    EXPECT_EQ(mapPixel(0, 192), white);
    EXPECT_EQ(headless::canvasRaster(mapCanvas)->width, 640);
    EXPECT_EQ(mapMismatch(state), std::nullopt);
}

TEST_F(MapTest, AFailingMapDrawingIsReportedAndKeepsThePicture) {
    choose(command::mapAtari40x24);
    selectCode(1);
    // Switched on after the size command has drawn the map once, so there is a good picture that
    // the failures below must leave as it is.
    headless::failDrawing(mapCanvas);
    const Message failure{"tessery", "draw char map error!"};
    // The actions only queue their event and the loop calls run() for them. Being plain function
    // pointers they cannot capture the test, so they use the harness directly instead of choose().
    struct Case {
        const char* what;
        void (*act)();
    };
    const Case cases[] = {
        {"transform", [] { headless::chooseMenu(command::invert); }},
        {"paint", [] { headless::pressButton(mapCanvas, tk::leftButton, 100, 100); }},
        {"fill", [] { headless::chooseMenu(command::fillMap); }},
        {"size", [] { headless::chooseMenu(command::mapAtari40x24); }},
        {"built-in set", [] { headless::chooseMenu(command::setIbmPcCga); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::clearMessages();
        c.act();
        run();
        // Each action must give exactly one message: none would hide the failure, and two would
        // mean that the map was drawn twice for one command.
        EXPECT_EQ(headless::messages(), std::vector<Message>{failure});
        // The picture from before: cell (0, 0) shows the old glyph 0 in paper.
        EXPECT_EQ(mapPixel(0, 0), black);
        // Pixel (9, 1) belongs to cell (1, 0) with code 1. Invert has made glyph 1 all ink, so
        // this pixel would turn white if any part of the new picture came through.
        EXPECT_EQ(mapPixel(9, 1), black);
    }
    // The "paint" case pressed the button and left it down, so it is let go here before the test
    // carries on.
    headless::releaseButton(mapCanvas, tk::leftButton, 100, 100);
    EXPECT_TRUE(headless::windowShown(mapWindow));
    headless::failDrawing(mapCanvas, false);
    headless::clearMessages();
    // A fill that changes cells (the map holds code 1 everywhere) draws it whole.
    selectCode(2);
    choose(command::fillMap);
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    EXPECT_FALSE(ended);
}

// ---- without a map window ----

TEST_F(ProgramTest, WithoutAMapWindowEveryMapCommandStillWorksButDraws) {
    // Must come before start(), which opens the window. That is why the plain ProgramTest is used:
    // MapTest would already have started the program.
    headless::failWindowOpen(mapWindow);
    start();
    ASSERT_FALSE(ended);
    EXPECT_EQ(headless::messages(), std::vector<Message>{(Message{"Tessery", "Character Map not available"})});
    EXPECT_EQ(state.mapWindowAvailable, 0);
    EXPECT_FALSE(headless::windowExists(mapWindow));
    EXPECT_FALSE(headless::widgetExists(mapCanvas));
    EXPECT_TRUE(headless::windowShown(mainWindow));
    headless::clearMessages();

    // The menu is used directly, and the map's size is checked in the state, as there is no canvas
    // to compare with.
    for (const MapSize& size : mapSizes) {
        headless::chooseMenu(size.command);
        run();
        EXPECT_EQ(state.map.columns, size.columns);
        EXPECT_EQ(state.map.rows, size.rows);
    }
    headless::chooseMenu(command::mapPc80x50);
    headless::click(gridCanvas, tk::leftButton, 16 * 5 + 1, 1);  // code 5
    headless::chooseMenu(command::fillMap);
    // Invert and the built-in set redraw the map when there is one; here they must pass without an
    // error and without touching the cells.
    headless::chooseMenu(command::invert);
    headless::chooseMenu(command::setAtariXl);
    run();
    for (int x = 0; x < 81; ++x) {
        // The fill with code 5 reaches the 80 by 50 cells as if they were visible, and column 80
        // and row 50 keep their ramp.
        for (int y = 0; y < 51; ++y)
            ASSERT_EQ(model::mapCell(state.map, x, y), x < 80 && y < 50 ? 5 : x + y) << x << "," << y;
    }
    EXPECT_EQ(glyphRow(33, 1), 0x18);  // the Atari set arrived

    TempFolder folder;
    // At 32 by 24 the saved file has 768 bytes, all of them the 5 from the fill. The name "screen"
    // gets its extension on the way.
    headless::chooseMenu(command::mapZx32x24);
    headless::answerFileDialog(folder.file("screen"), 0);
    headless::chooseMenu(command::saveCharacterMap);
    run();
    EXPECT_EQ(readBytes(folder.file("screen.map")), std::vector<std::uint8_t>(768, 5));
    const std::string name = folder.write("in.map", {9, 8, 7});
    headless::answerFileDialog(name, 1);
    headless::chooseMenu(command::open);
    run();
    EXPECT_EQ(model::mapCell(state.map, 0, 0), 9);
    EXPECT_EQ(model::mapCell(state.map, 2, 0), 7);
    // The file has three bytes, so cells 0 to 2 of the first row are replaced and cell 3 keeps the
    // 5 it had.
    EXPECT_EQ(model::mapCell(state.map, 3, 0), 5);
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_FALSE(ended);
}

// ---- map files ----

class MapFileTest : public MapTest {
protected:
    // The answer to the dialog is set first, because choose() runs the command to its end and the
    // dialog is asked in the middle of it.
    void saveMap(const std::string& name) {
        headless::answerFileDialog(name, 0);
        choose(command::saveCharacterMap);
    }

    // Filter 1, the default, is the map filter, which reads a file as a map whatever its name is.
    void openMap(const std::string& name, int filterIndex = 1) {
        headless::answerFileDialog(name, filterIndex);
        choose(command::open);
    }

    TempFolder folder;
};

TEST_F(MapFileTest, SavingRightAfterStartUpWritesTheRampRowByRow) {
    saveMap(folder.file("screen"));
    const std::vector<std::uint8_t> bytes = readBytes(folder.file("screen.map"));
    ASSERT_EQ(bytes.size(), 960u);
    for (int y = 0; y < 24; ++y) {
        // The file goes along the rows, 40 bytes to each, although the cells are stored by
        // columns; a file written in storage order would fail here in the first row already.
        for (int x = 0; x < 40; ++x) ASSERT_EQ(bytes[40 * y + x], x + y) << x << "," << y;
    }
    ASSERT_EQ(headless::dialogCalls().size(), 1u);
    const headless::DialogCall& call = headless::dialogCalls()[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.title, "Please choose file to save");
    EXPECT_EQ(call.startPath, "/");
    EXPECT_EQ(call.filters, "Character map (*.map)|*.map");
    EXPECT_EQ(state.lastDirectory, folder.path());
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, TheSavedRampLoadedAtEightyColumnsFillsTwelveRows) {
    saveMap(folder.file("ramp.map"));
    choose(command::mapPc80x50);
    openMap(folder.file("ramp.map"));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The file has no width of its own, so its 960 bytes fill 960 / 80 = 12 rows. Byte 40,
            // for example, was cell (0, 1) with code 1 and now lands in cell (40, 0), where the
            // ramp had 40.
            const int i = 80 * y + x;  // file byte i was cell (i % 40, i / 40) of the 40-column map
            ASSERT_EQ(model::mapCell(state.map, x, y), i % 40 + i / 40) << x << "," << y;
        }
    }
    EXPECT_TRUE(cellsHoldTheRamp(0, 80, 12, 50));
    // Column 80 is never visible, so it keeps the ramp even beside the rows that were loaded.
    EXPECT_TRUE(cellsHoldTheRamp(80, 80, 0, 11));
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, ALongFileFillsOnlyTheVisibleCells) {
    // Enough bytes for 80 by 50 cells, while 32 by 24 takes the first 768. The rest must neither
    // reach hidden cells nor be reported as an error.
    const std::vector<std::uint8_t> bytes = countingBytes(4000);
    const std::string name = folder.write("long.map", bytes);
    choose(command::mapZx32x24);
    openMap(name);
    for (int x = 0; x < 81; ++x) {
        for (int y = 0; y < 51; ++y) {
            const int expected = x < 32 && y < 24 ? bytes[32 * y + x] : x + y;
            ASSERT_EQ(model::mapCell(state.map, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(mapMismatch(state), std::nullopt);
}

TEST_F(MapFileTest, ShortFilesFillTheLeadingCellsAndBytesStayUnsigned) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Covers no bytes at all, codes above 127, which must not turn negative, and 43 bytes, which
    // fill row 0 and then three cells of row 1.
    const Case cases[] = {
        {"empty", {}},
        {"one", {200}},
        {"high bytes", {200, 255, 128, 0}},
        {"into row 1", std::vector<std::uint8_t>(43, 250)},
    };
    choose(command::mapAtari40x24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the ramp for each case, so that cells past the end of the file have a known code
        // and nothing is left from the file before.
        state.map = model::startingMap();
        // A glyph changed behind the map's back shows only after a redraw.
        glyphRow(1, 3) ^= 0xFF;
        openMap(folder.write("short.map", c.bytes));
        for (int x = 0; x < 81; ++x) {
            for (int y = 0; y < 51; ++y) {
                const auto i = static_cast<std::size_t>(y) * 40 + static_cast<std::size_t>(x);
                const int expected = x < 40 && y < 24 && i < c.bytes.size() ? c.bytes[i] : x + y;
                ASSERT_EQ(model::mapCell(state.map, x, y), expected) << x << "," << y;
            }
        }
        EXPECT_EQ(mapMismatch(state), std::nullopt);
    }
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, SaveAndLoadRestoreEveryVisibleCellWithTheWindowHidden) {
    choose(command::mapUssr64x30);
    selectCode(201);
    // The bottom-right cell of 64 by 30, which is the last of the 1920 bytes in the file; the
    // check on the final byte depends on it.
    headless::click(mapCanvas, tk::leftButton, 8 * 63, 8 * 29);
    headless::closeWindow(mapWindow);
    run();
    const model::ScreenMap painted = state.map;
    saveMap(folder.file("round.MAP"));
    EXPECT_EQ(readBytes(folder.file("round.MAP")).size(), 1920u);
    EXPECT_EQ(readBytes(folder.file("round.MAP")).back(), 201);
    // Overwrites the visible cells, so the comparison after the load can succeed only if the file
    // brought them back.
    choose(command::fillMap);  // every visible cell 201
    headless::closeWindow(mapWindow);
    run();
    ASSERT_FALSE(headless::windowShown(mapWindow));
    glyphRow(0, 0) = 0xAA;  // drawn only by the load's redraw
    openMap(folder.file("round.MAP"));
    EXPECT_EQ(state.map, painted);
    EXPECT_FALSE(headless::windowShown(mapWindow));
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");  // the editor was not redrawn
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, TheMapFilterReadsAnyNameAsAMap) {
    const std::string name = folder.write("screen.fnt", {66, 67});
    openMap(name, 1);
    EXPECT_EQ(model::mapCell(state.map, 0, 0), 66);
    EXPECT_EQ(model::mapCell(state.map, 1, 0), 67);
    // The name ends in .fnt, yet the font must stay untouched: all 2048 glyph bytes are still 0,
    // and both bytes went into the map.
    EXPECT_EQ(std::count(state.set.glyphs.begin(), state.set.glyphs.end(), 0), 2048);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, AMissingFileIsReportedAndChangesNothing) {
    choose(command::mapAtari40x24);
    const model::ScreenMap before = state.map;
    const std::string name = folder.file("absent.map");
    openMap(name);
    EXPECT_EQ(headless::messages(), std::vector<Message>{(Message{"Open File", "unable to open:" + name})});
    EXPECT_EQ(state.map, before);
    // The folder is remembered from the chosen name even though the file could not be opened.
    EXPECT_EQ(state.lastDirectory, folder.path());
}

TEST_F(MapFileTest, SavedNamesEndInTheMapExtension) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // An ending of .map in any mix of capitals is kept as it is; any other name gets .map added at
    // the end and nothing taken away. "font.fnt" thus becomes "font.fnt.map", and "map", having no
    // dot, becomes "map.map".
    const Case cases[] = {
        {"screen", "screen.map"},   {"SCREEN.MAP", "SCREEN.MAP"},
        {"mixed.mAp", "mixed.mAp"}, {"font.fnt", "font.fnt.map"},
        {"ab", "ab.map"},           {"map", "map.map"},
        {"x.maps", "x.maps.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        saveMap(folder.file(c.chosen));
        EXPECT_EQ(readBytes(folder.file(c.written)).size(), 960u);
        // Where the name was extended, no file may appear under the name as it was chosen.
        if (std::string(c.chosen) != c.written) {
            EXPECT_FALSE(std::filesystem::exists(folder.file(c.chosen)));
        }
    }
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, ASaveIntoAMissingFolderIsReportedWithTheFinalName) {
    // The name is extended before the file is opened, so the message names absent/screen.map, the
    // file that was really tried.
    saveMap(folder.file("absent/screen"));
    EXPECT_EQ(headless::messages(),
              std::vector<Message>{(Message{"Save file", "File Error:" + folder.file("absent/screen.map")})});
    EXPECT_EQ(state.lastDirectory, folder.file("absent/"));
    // A failed save must not create the missing folder, although that folder is now remembered as
    // the last one used.
    EXPECT_FALSE(std::filesystem::exists(folder.file("absent")));
}
