/*
 * Drives the glyph transforms through the menu, the shortcuts and the shift buttons of a started
 * program, and compares the resulting bytes with a copy kept from before. The fixture starts the
 * program, overwrites its glyphs with a fixed pattern and saves that pattern in `before`. A test
 * then sets the current code and the range through the widgets, sends a command and calls run()
 * before it looks at `state`. Where commands follow one another, a test either restores the glyphs
 * first or counts on the earlier result.
 */
#include "editor/handles.h"
#include "editor/widget_values.h"
#include "program_harness.h"

namespace {

void fillPattern(model::GlyphBytes& glyphs) {
    // The values wrap at 256: glyph 0 holds 11, 48, 85, 122, 159, 196, 233, 14. As 37 is odd, no
    // byte value recurs within 256 bytes, so neighbouring rows and glyphs differ.
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 37 + 11);
}

}  // namespace

class TransformCommandTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        // start() comes first, so that the pattern replaces the glyphs the program starts with.
        fillPattern(state.set.glyphs);
        before = state.set.glyphs;
    }

    void setRange(int begin, int end, bool enabled) {
        headless::moveSlider(rangeBeginSlider, begin);
        headless::moveSlider(rangeEndSlider, end);
        // A click toggles the box, so it is sent only when the box is not yet in the wanted state.
        if (tk::isChecked(rangeCheck) != enabled) headless::clickButton(rangeCheck);
        run();
    }

    // Which glyphs differ from the pattern, as a first..last run, or -1s.
    std::pair<int, int> changedGlyphs() const {
        int first = -1;
        int last = -1;
        for (int code = 0; code < 256; ++code) {
            // Eight bytes make a glyph, so code 65 compares bytes 520 to 527. A single changed
            // glyph gives equal ends, such as {65, 65}.
            const bool changed = !std::equal(before.begin() + 8 * code, before.begin() + 8 * code + 8,
                                             state.set.glyphs.begin() + 8 * code);
            if (changed && first < 0) first = code;
            if (changed) last = code;
        }
        return {first, last};
    }

    model::GlyphBytes before{};
};

TEST_F(TransformCommandTest, TransformRangeFollowsTheWidgets) {
    selectCode(65);
    // With the box off, the sliders are ignored and the range is the current glyph. With it on,
    // the ends are put in order, so 10 and 3 become 3 to 10, and 0 to 0 means glyph 0, not the
    // current one.
    setRange(10, 3, false);
    EXPECT_EQ(transformRange(state), (model::GlyphRange{65, 65}));
    setRange(10, 3, true);
    EXPECT_EQ(transformRange(state), (model::GlyphRange{3, 10}));
    setRange(0, 0, true);
    EXPECT_EQ(transformRange(state), (model::GlyphRange{0, 0}));
}

TEST_F(TransformCommandTest, RangeSemanticsOfEveryCommand) {
    struct Case {
        int current;
        int begin;
        int end;
        bool enabled;
        std::pair<int, int> changed;
    };
    const Case cases[] = {
        {65, 100, 200, false, {65, 65}}, {50, 200, 100, true, {100, 200}}, {65, 0, 0, true, {0, 0}},
        {7, 0, 255, true, {0, 255}},     {255, 0, 0, false, {255, 255}},
    };
    // Every menu transform; the pattern has no glyph that one of them keeps.
    const tk::CommandId transforms[] = {command::invert,         command::revertLeftRight, command::revertUpDown,
                                        command::clearCharacter, command::shiftLeft,       command::shiftRight,
                                        command::shiftUp,        command::shiftDown};
    for (tk::CommandId command : transforms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "command " << tk::numberOf(command) << " current " << c.current);
            // Each case starts from the pattern again; otherwise changes would pile up, and a
            // second invert of a glyph would bring the pattern back and look like no change.
            state.set.glyphs = before;
            selectCode(c.current);
            setRange(c.begin, c.end, c.enabled);
            headless::chooseMenu(command);
            run();
            EXPECT_EQ(changedGlyphs(), c.changed);
            EXPECT_EQ(state.currentCode, c.current);
        }
    }
}

TEST_F(TransformCommandTest, ClearAndInvertOverTheWholeSet) {
    // The ends are given in reverse and still cover all 256 glyphs.
    setRange(255, 0, true);
    headless::chooseMenu(command::invert);
    run();
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(state.set.glyphs[i], before[i] ^ 0xFF);
    headless::chooseMenu(command::clearCharacter);
    run();
    EXPECT_TRUE(std::all_of(state.set.glyphs.begin(), state.set.glyphs.end(), [](auto b) { return b == 0; }));
}

// Invert is its own opposite, so the row tells how often it ran: 11 becomes 244, stays 244 while
// the map window is active, and returns to 11 once the main window is active again.
TEST_F(TransformCommandTest, ShortcutsWorkOnlyWhileTheMainWindowIsActive) {
    headless::pressShortcut('I');
    run();
    EXPECT_EQ(glyphRow(0, 0), before[0] ^ 0xFF);
    headless::setActiveWindow(mapWindow);
    headless::pressShortcut('I');
    run();
    EXPECT_EQ(glyphRow(0, 0), before[0] ^ 0xFF);
    headless::setActiveWindow(mainWindow);
    headless::pressShortcut('I');
    run();
    EXPECT_EQ(glyphRow(0, 0), before[0]);
}

TEST_F(TransformCommandTest, ShiftButtonsShiftTheCurrentGlyph) {
    struct Case {
        tk::WidgetId button;
        std::uint8_t row0;
    };
    // Row 0 of glyph 20 is byte 160 of the pattern, 43. Shifts wrap around: left gives 86, right
    // gives 149, up brings in row 1, which is 80, and down brings in row 7, which is 46.
    const std::uint8_t original = before[8 * 20];
    const Case cases[] = {
        {shiftLeftButton, static_cast<std::uint8_t>((original << 1) | (original >> 7))},
        {shiftRightButton, static_cast<std::uint8_t>((original >> 1) | ((original & 1) << 7))},
        {shiftUpButton, before[8 * 20 + 1]},
        {shiftDownButton, before[8 * 20 + 7]},
    };
    selectCode(20);
    for (const Case& c : cases) {
        state.set.glyphs = before;
        headless::clickButton(c.button);
        run();
        EXPECT_EQ(glyphRow(20, 0), c.row0) << c.button;
        EXPECT_EQ(changedGlyphs(), (std::pair<int, int>{20, 20}));
    }
}

TEST_F(TransformCommandTest, TransformsRedrawTheViewsOfTheCurrentGlyph) {
    selectCode(2);
    headless::chooseMenu(command::clearCharacter);  // clear character
    run();
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
    // Glyph 2 lies in the top row of the grid, at x 32 to 47 and y 0 to 15. The cell shows a
    // checkerboard of single pixels: (33, 0) is coloured and (32, 0) is black. Taking the even 32
    // off y keeps the parity of x + y.
    for (int y = 32; y < 48; ++y) {
        for (int x = 32; x < 48; ++x) {
            const Colour expected = (x + y) % 2 == 1 ? rgb(0, 255, 127) : rgb(0, 0, 0);
            ASSERT_EQ(headless::canvasPixel(gridCanvas, x, y - 32), expected) << x << "," << y;
        }
    }
}
