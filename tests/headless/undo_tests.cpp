// Undo and redo through the real dispatch: tables of user actions, with the
// glyphs, the map cells and the colours checked after every undo and redo,
// and what stays as it is (current glyph, range, drag mode, map size).

#include <functional>
#include <string>
#include <vector>

#include "editor/widget_values.h"
#include "model/history.h"
#include "program_harness.h"
#include "temp_folder.h"

namespace {

// A copy of what undo has to restore. Equality looks at the glyphs, the two colours and the map
// cells, and so leaves out the map size, the range and the current glyph.
struct Content {
    model::CharacterSet set;
    model::MapCells cells{};
    bool operator==(const Content& other) const {
        return set.glyphs == other.set.glyphs && set.ink == other.set.ink && set.paper == other.set.paper &&
               cells == other.cells;
    }
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Content. The first 32 bytes are four glyphs; int{} makes them print as numbers, not as
// characters.
void PrintTo(const Content& content, std::ostream* out) {
    *out << "ink " << content.set.ink << " paper " << content.set.paper << " glyph 0..3:";
    for (int i = 0; i < 32; ++i) *out << " " << int{content.set.glyphs[static_cast<std::size_t>(i)]};
}

}  // namespace

// The using declarations make these members public because the actions are lambdas outside the
// class that reach the program only through an UndoTest reference.
class UndoTest : public ProgramTest {
public:
    using ProgramTest::choose;
    using ProgramTest::run;
    using ProgramTest::selectCode;
    using ProgramTest::state;

    // Tests also call this themselves to give each table entry a fresh program, so it has to clear
    // what the entry before left behind.
    void SetUp() override {
        headless::reset();
        start();
        // Values wrap at 256: glyph 3 holds 3 to 10, and glyph 255 holds 255 and then 0 to 6.
        for (int code = 0; code < model::glyphCount; ++code) {
            for (int row = 0; row < model::glyphRows; ++row)
                glyphRow(code, row) = static_cast<std::uint8_t>(code + row);
        }
        // The set written here is the base that undo reaches.
        model::startHistory(state.history, state.set, state.map);
        choose(command::setBeginRange);
        // Later checks for an empty message list then speak only of what the action itself caused.
        headless::clearMessages();
    }

    Content content() const { return {state.set, state.map.cells}; }

    // Presses at the first point, moves through all of them and releases at the last. The list
    // must not be empty, since front() and back() need an element.
    void stroke(tk::WidgetId canvas, std::vector<tk::Point> points, int button = tk::leftButton) {
        headless::pressButton(canvas, button, points.front().x, points.front().y);
        for (const tk::Point& point : points) headless::movePointer(canvas, point.x, point.y);
        headless::releaseButton(canvas, button, points.back().x, points.back().y);
        run();
    }

    void gridDrag(int from, int to) {
        // Cells are 16 pixels wide and high, 16 to a row, and the 4 puts the pointer inside the
        // cell. Code 3 becomes (52, 4) and code 200 becomes (132, 196).
        stroke(gridCanvas, {{16 * (from % 16) + 4, 16 * (from / 16) + 4}, {16 * (to % 16) + 4, 16 * (to / 16) + 4}});
    }

    void key(int code) {
        headless::releaseKey(code);
        run();
    }

    TempFolder folder;
};

struct Action {
    std::string name;
    std::function<void(UndoTest&)> run;
};

// Every kind of action that makes one step.
const std::vector<Action>& steppingActions() {
    // The order counts, because one test runs the whole list on a single program, where each
    // action meets the content and settings left by those before it.
    static const std::vector<Action> all = {
        {"editor stroke",
         [](UndoTest& t) {
             t.stroke(editorCanvas, {{2, 2}, {60, 2}, {127, 90}, {300, 300}});
         }},
        {"editor stroke of paper",
         [](UndoTest& t) {
             t.stroke(editorCanvas, {{2, 2}, {127, 127}}, tk::rightButton);
         }},
        {"map stroke",
         [](UndoTest& t) {
             t.stroke(mapCanvas, {{0, 0}, {150, 100}, {900, 4}});
         }},
        {"invert", [](UndoTest& t) { t.choose(command::invert); }},
        {"shift of the range",
         [](UndoTest& t) {
             // The range has to be set and switched on before the command, which reads it when it
             // runs. Slider and box are no steps, so the shift remains the only one.
             headless::moveSlider(rangeEndSlider, 40);
             headless::clickButton(rangeCheck);
             t.choose(command::shiftLeft);
         }},
        {"insert", [](UndoTest& t) { t.key(tk::keyInsert); }},
        {"delete", [](UndoTest& t) { t.key(tk::keyDelete); }},
        {"drag that swaps", [](UndoTest& t) { t.gridDrag(3, 200); }},
        {"drag that copies",
         [](UndoTest& t) {
             // The mode is chosen before the drag; choosing it makes no step, so this still counts
             // as one.
             t.choose(command::dragModeCopy);
             t.gridDrag(3, 200);
         }},
        {"copy range to current",
         [](UndoTest& t) {
             headless::moveSlider(rangeEndSlider, 9);
             t.selectCode(100);
             t.choose(command::copyRangeToCurrent);
         }},
        {"erase", [](UndoTest& t) { t.choose(command::eraseCharset); }},
        {"clear", [](UndoTest& t) { t.choose(command::clearCharacter); }},
        {"built-in set with its colours", [](UndoTest& t) { t.choose(command::setC64Caps); }},
        {"font file by the dialog",
         [](UndoTest& t) {
             // 40 bytes are five glyphs of eight rows, so a file shorter than the whole set is
             // also one step.
             headless::answerFileDialog(t.folder.write("f.fnt", countingBytes(40)), 0);
             t.choose(command::open);
         }},
        {"font file dropped",
         [](UndoTest& t) {
             headless::dropFiles(gridCanvas, t.folder.write("f.fnt", countingBytes(24)));
             t.run();
         }},
        {"fill map", [](UndoTest& t) { t.choose(command::fillMap); }},
        {"import",
         [](UndoTest& t) {
             const std::string source = "const unsigned char a[] = {0xFF,0x81,0x81,0x81,0x81,0x81,0x81,0xFF};\n";
             headless::answerFileDialog(t.folder.write("box.c", {source.begin(), source.end()}), 5);  // All files
             t.choose(command::importGlyphs);
         }},
        {"paste",
         [](UndoTest& t) {
             // Pasted as text: eight hexadecimal bytes, one for each row of a glyph, that draw a
             // box.
             tk::setClipboard({{}, {}, "$FF,$81,$81,$81,$81,$81,$81,$FF", {}});
             t.choose(command::paste);
         }},
    };
    return all;
}

TEST_F(UndoTest, EveryActionIsOneStepThatUndoesAndRedoesExactly) {
    for (const Action& action : steppingActions()) {
        SCOPED_TRACE(action.name);
        // Starts over, so that the step count below belongs to this action alone.
        SetUp();
        const Content before = content();
        action.run(*this);
        const Content after = content();
        // Has to hold before the rest means anything: had the action changed nothing, the
        // comparisons after undo and redo would pass without proof.
        ASSERT_NE(after, before);
        EXPECT_EQ(state.history.steps.size(), 1u);
        EXPECT_TRUE(headless::itemEnabled(command::undo));
        EXPECT_FALSE(headless::itemEnabled(command::redo));
        // The second round undoes a step that was redone, which shows that redo leaves the history
        // fit for another undo.
        for (int round = 0; round < 2; ++round) {
            choose(command::undo);
            EXPECT_EQ(content(), before);
            EXPECT_FALSE(headless::itemEnabled(command::undo));
            EXPECT_TRUE(headless::itemEnabled(command::redo));
            choose(command::redo);
            EXPECT_EQ(content(), after);
        }
        EXPECT_TRUE(headless::messages().empty());
    }
}

TEST_F(UndoTest, ActionsThatChangeNothingMakeNoStep) {
    // The first entry queues no answer for the file dialog, which therefore ends as cancelled.
    const std::vector<Action> idle = {
        {"cancelled open", [](UndoTest& t) { t.choose(command::open); }},
        {"failed load",
         [](UndoTest& t) {
             headless::answerFileDialog(t.folder.file("missing.fnt"), 0);
             t.choose(command::open);
         }},
        {"shift of an empty glyph",
         [](UndoTest& t) {
             // The glyphs are written directly, not by a command, so the history is started again
             // with the empty set as its base. A shift of empty rows then gives the same empty
             // rows.
             t.state.set.glyphs.fill(0);
             model::startHistory(t.state.history, t.state.set, t.state.map);
             t.choose(command::shiftLeft);
         }},
        {"click on the grid", [](UndoTest& t) { t.selectCode(17); }},
        {"a drop on its own cell", [](UndoTest& t) { t.gridDrag(5, 5); }},
        {"map size", [](UndoTest& t) { t.choose(command::mapPc80x50); }},
        {"copy", [](UndoTest& t) { t.choose(command::copy); }},
        {"ink painted over ink",
         [](UndoTest& t) {
             // With all pixels set beforehand, the stroke paints ink where ink already is.
             // Restarting the history makes this full set the base.
             t.state.set.glyphs.fill(0xFF);
             model::startHistory(t.state.history, t.state.set, t.state.map);
             t.stroke(editorCanvas, {{2, 2}, {127, 127}});
         }},
    };
    for (const Action& action : idle) {
        SCOPED_TRACE(action.name);
        SetUp();
        action.run(*this);
        EXPECT_TRUE(state.history.steps.empty());
        EXPECT_FALSE(headless::itemEnabled(command::undo));
    }
}

TEST_F(UndoTest, ASequenceUndoesStepByStepAndANewStepDropsTheRedo) {
    std::vector<Content> states{content()};
    for (const Action& action : steppingActions()) {
        action.run(*this);
        // After earlier actions, one may find nothing left to change. It then makes no step, so
        // its content is not added, and the list stays one longer than the history.
        if (content() != states.back()) states.push_back(content());
    }
    ASSERT_EQ(state.history.steps.size(), states.size() - 1);
    // states[i] is the content after step i and states[0] the base, so undoing step i has to give
    // states[i - 1].
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        choose(command::undo);
        ASSERT_EQ(content(), states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_FALSE(headless::itemEnabled(command::undo));
    for (std::size_t i = 1; i < states.size(); ++i) {
        choose(command::redo);
        ASSERT_EQ(content(), states[i]) << "after redoing step " << i;
    }
    // From the last state, three undos lead to states[size - 4] and leave three steps to redo. The
    // invert replaces those three with one step of its own, and undoing it leads back to the same
    // state.
    for (int i = 0; i < 3; ++i) choose(command::undo);
    choose(command::invert);
    EXPECT_FALSE(headless::itemEnabled(command::redo));
    choose(command::undo);
    EXPECT_EQ(content(), states[states.size() - 4]);
}

TEST_F(UndoTest, UndoKeepsTheCurrentGlyphRangeDragModeAndMapSize) {
    headless::moveSlider(rangeBeginSlider, 20);
    headless::moveSlider(rangeEndSlider, 30);
    headless::clickButton(rangeCheck);
    selectCode(77);
    choose(command::invert);
    // Drag mode and map size change after the invert. Were either of them a step, the single undo
    // below would take it back and leave the glyph inverted.
    choose(command::dragModeCopy);
    choose(command::mapZx32x24);
    choose(command::undo);
    EXPECT_EQ(state.currentCode, 77);
    EXPECT_EQ(sliderRange(state), (model::GlyphRange{20, 30}));
    EXPECT_TRUE(rangeEnabled(state));
    EXPECT_EQ(state.dragMode, DragMode::Copy);
    EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), 20);
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 30);
    EXPECT_TRUE(tk::isChecked(rangeCheck));
    EXPECT_TRUE(headless::itemChecked(command::dragModeCopy));
    EXPECT_EQ(state.map.columns, 32);
    EXPECT_EQ(state.map.rows, 24);
}

TEST_F(UndoTest, UndoRedrawsTheViews) {
    // The other font changes the views first, so that pixels left over from it would show after
    // the undo.
    choose(command::setZxSpectrum);
    choose(command::undo);
    // Glyph 0 row 0 of the base set is 0x00; row 1 is 0x01, its rightmost pixel ink.
    EXPECT_EQ(headless::imagePixel(gridImage, 15, 2), state.set.ink);
    EXPECT_EQ(headless::imagePixel(gridImage, 0, 0), state.set.paper);
    // The editor draws a glyph pixel as 16 by 16 canvas pixels, so (123, 20) lies in column 7 of
    // row 1. In the grid image a glyph pixel is 2 by 2, which puts the same one at (15, 2).
    EXPECT_EQ(headless::canvasPixel(editorCanvas, 127 - 4, 16 + 4), state.set.ink);
}

TEST_F(UndoTest, ShortcutsUndoAndRedoExceptInTheDataField) {
    headless::setActiveWindow(mainWindow);
    const Content before = content();
    choose(command::invert);
    const Content after = content();
    // Both rounds start and end with the inverted content, so the second needs no new set-up. With
    // the focus in the data field the shortcuts leave the glyphs alone.
    const std::pair<tk::WidgetId, bool> focuses[] = {{dataField, false}, {gridCanvas, true}};
    for (const auto& [focus, undoes] : focuses) {
        tk::setFocus(focus);
        headless::pressShortcut('Z');
        run();
        EXPECT_EQ(content(), undoes ? before : after);
        headless::pressShiftShortcut('Z');
        run();
        EXPECT_EQ(content(), after);
        // Undo and redo are sent with no run() between them and have to cancel out.
        headless::pressShortcut('Z');
        headless::pressShortcut('Y');
        run();
        EXPECT_EQ(content(), after);
    }
}

TEST_F(UndoTest, TheCommandLineFontIsTheBase) {
    // 2048 bytes are all 256 glyphs, so the file replaces the whole set.
    const std::string name = folder.write("start.fnt", countingBytes(2048));
    // SetUp has already started a program, so it is reset before the second start with the file
    // name.
    headless::reset();
    start({name});
    const Content base = content();
    EXPECT_FALSE(headless::itemEnabled(command::undo));
    choose(command::eraseCharset);
    choose(command::undo);
    EXPECT_EQ(content(), base);
    // The file begins with 1, while SetUp writes 0 there, so this shows that the font came from
    // the file.
    EXPECT_EQ(glyphRow(0, 0), countingBytes(1)[0]);
    EXPECT_FALSE(headless::itemEnabled(command::undo));
}

// Ctrl+Z while the button is still held takes back what the stroke painted so
// far, in the first stroke of a run as in a later one; the rest of the stroke
// goes on from where the pointer is and becomes a step of its own.
TEST_F(UndoTest, UndoDuringAStrokeTakesBackTheStrokeSoFar) {
    const std::pair<std::string, bool> cases[] = {{"first stroke", false}, {"later stroke", true}};
    for (const auto& [name, stepBefore] : cases) {
        SCOPED_TRACE(name);
        SetUp();
        headless::setActiveWindow(mainWindow);
        // This gives the history a step older than the stroke. Undoing the stroke must then leave
        // undo enabled, whereas in the first case nothing remains to undo.
        if (stepBefore) choose(command::fillMap);
        const Content before = content();
        // Editor pixels are 16 canvas pixels wide: this paints pixels 0..3 of row 0.
        headless::pressButton(editorCanvas, tk::leftButton, 2, 2);
        headless::movePointer(editorCanvas, 60, 2);
        run();
        // The content changes while the button is still down, so there is something for the
        // shortcut to take back.
        ASSERT_NE(content(), before);
        EXPECT_TRUE(headless::itemEnabled(command::undo));
        headless::pressShortcut('Z');
        run();
        EXPECT_EQ(content(), before);
        EXPECT_EQ(headless::itemEnabled(command::undo), stepBefore);
        EXPECT_TRUE(headless::itemEnabled(command::redo));
        // The rest paints pixel 3 of rows 0..3, and not pixels 0..2 of row 0 again.
        headless::movePointer(editorCanvas, 60, 60);
        headless::releaseButton(editorCanvas, tk::leftButton, 60, 60);
        run();
        // The leftmost pixel is the top bit, so pixel 3 is 0x80 shifted right by 3, or 0x10. Row 2
        // of glyph 0, which holds 2, becomes 18.
        Content rest = before;
        for (int row = 0; row <= 3; ++row) model::glyphRow(rest.set.glyphs, 0, row) |= 0x10;
        EXPECT_EQ(content(), rest);
        // Painting after the undo started a new step, and that drops the part of the stroke that
        // could be redone.
        EXPECT_FALSE(headless::itemEnabled(command::redo));
        // One undo is enough for the rest of the stroke, and the older step, if there is one,
        // stays in the history.
        choose(command::undo);
        EXPECT_EQ(content(), before);
        EXPECT_EQ(headless::itemEnabled(command::undo), stepBefore);
    }
}

// Once the rest of a stroke paints after an undo, there is nothing to redo:
// Ctrl+Y then leaves what the stroke painted as it is.
TEST_F(UndoTest, RedoDuringAStrokeThatPaintedAfterAnUndoDoesNothing) {
    headless::setActiveWindow(mainWindow);
    const Content before = content();
    headless::pressButton(editorCanvas, tk::leftButton, 2, 2);
    headless::movePointer(editorCanvas, 60, 2);
    headless::pressShortcut('Z');
    run();
    ASSERT_EQ(content(), before);
    EXPECT_TRUE(headless::itemEnabled(command::redo));
    // Back over pixels 3..0 of row 0, which the undo took back.
    headless::movePointer(editorCanvas, 2, 2);
    run();
    Content painted = before;
    // Pixels 0 to 3 are the upper four bits, so row 0 goes from 0 to 0xF0.
    model::glyphRow(painted.set.glyphs, 0, 0) |= 0xF0;
    ASSERT_EQ(content(), painted);
    EXPECT_FALSE(headless::itemEnabled(command::redo));
    headless::pressShortcut('Y');
    run();
    EXPECT_EQ(content(), painted);
    // The release comes after the shortcut that did nothing and must neither repaint nor split the
    // stroke, so that the single undo below still leads back to the start.
    headless::releaseButton(editorCanvas, tk::leftButton, 2, 2);
    run();
    EXPECT_EQ(content(), painted);
    choose(command::undo);
    EXPECT_EQ(content(), before);
}
