// Copy and paste through the headless clipboard: the three forms that copy
// offers, and paste from each form, with the number rules and the picture
// rules, clipped at glyph 255 and undone as one step.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/clipboard_commands.h"
#include "model/history.h"
#include "program_harness.h"
#include "tests/clipboard_forms.h"

using headless::Message;

namespace {

using clipboard_forms::heldBytes;
using clipboard_forms::heldPicture;
using clipboard_forms::heldText;

// The four members are the type name, the bytes of that type, the text and the picture; all but
// the text stay empty.
tk::ClipboardForms textOnly(std::string text) { return {{}, {}, std::move(text), {}}; }

// A picture of cells side by side: the glyph rows' set bits in ink, the rest paper.
Raster pictureOf(const std::vector<std::uint8_t>& rows, int columns, Pixel ink, Pixel paper) {
    // Expects eight rows for each cell; rows beyond the last whole cell are dropped by the
    // division.
    const int cells = static_cast<int>(rows.size()) / 8;
    // Rounds the rows of cells up: 3 cells in 2 columns give (3 + 1) / 2 = 2 rows, a picture of 16
    // x 16. The unused fourth cell stays paper.
    Raster picture(8 * columns, 8 * ((cells + columns - 1) / columns), paper);
    for (int cell = 0; cell < cells; ++cell) {
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t bits = rows[static_cast<std::size_t>(cell) * 8 + static_cast<std::size_t>(y)];
            for (int x = 0; x < 8; ++x) {
                if ((bits >> (7 - x) & 1) != 0) {
                    // Cell 2 of a picture with 2 columns starts at row 8, column 0.
                    picture.row(8 * (cell / columns) + y)[8 * (cell % columns) + x] = ink;
                }
            }
        }
    }
    return picture;
}

}  // namespace

// Gives each test a started program whose glyph bytes are all 0x55, so that a glyph the paste did
// not touch is easy to tell from one it wrote.
class ClipboardTest : public ProgramTest {
protected:
    // Tests that go through a list of cases call this again for each one, so it has to work on a
    // program that is already running, not just on a new one.
    void SetUp() override {
        headless::reset();
        start();
        for (int i = 0; i < model::setBytes; ++i) state.set.glyphs[static_cast<std::size_t>(i)] = 0x55;
        // Must follow the fill, which goes around the commands. From here the tests count one step
        // for each paste and expect undo to come back to the 0x55 bytes.
        model::startHistory(state.history, state.set, state.map);
    }

    std::vector<std::uint8_t> glyph(int code) {
        const auto first = state.set.glyphs.begin() + 8 * code;
        return {first, first + 8};
    }
};

TEST_F(ClipboardTest, CopyOffersTheBytesTextAndAPictureOfTheCurrentGlyph) {
    const std::uint8_t letter[8] = {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00};
    std::copy(std::begin(letter), std::end(letter), state.set.glyphs.begin() + 8 * 65);
    state.set.ink = model::rgb(10, 20, 30);
    state.set.paper = model::rgb(200, 100, 0);
    selectCode(65);
    choose(command::copy);
    // Both strings are built with their length, so the last row, a zero byte, takes part in the
    // comparison instead of ending it.
    EXPECT_EQ(heldBytes(glyphsClipboardType), std::string(std::begin(letter), std::end(letter)));
    EXPECT_EQ(heldText(), "0x18,0x24,0x42,0x42,0x7E,0x42,0x42,0x00\n");
    const std::optional<Raster> picture = heldPicture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 8);
    ASSERT_EQ(picture->height, 8);
    // The picture uses the set's own ink and paper, which is why the test gives them colours of
    // its own first.
    const Raster expected =
        pictureOf({std::begin(letter), std::end(letter)}, 1, pixelOf(state.set.ink), pixelOf(state.set.paper));
    EXPECT_EQ(picture->pixels, expected.pixels);
    // Copy changes nothing in the font and so must leave no step to undo.
    EXPECT_TRUE(state.history.steps.empty());
}

TEST_F(ClipboardTest, CopyTakesTheTickedRangeLowToHigh) {
    // Row 0 carries the glyph's own code, which makes the order of the copied glyphs readable from
    // the bytes.
    for (int code = 10; code <= 12; ++code) glyphRow(code, 0) = static_cast<std::uint8_t>(code);
    // The begin lies above the end on purpose; the copy still has to run from 10 up to 12.
    headless::moveSlider(rangeBeginSlider, 12);
    headless::moveSlider(rangeEndSlider, 10);
    headless::clickButton(rangeCheck);
    // With the range ticked, the current glyph does not count: 200 lies outside the range and must
    // not be copied.
    selectCode(200);
    choose(command::copy);
    const std::optional<std::string> bytes = heldBytes(glyphsClipboardType);
    ASSERT_TRUE(bytes);
    // Three glyphs of 8 bytes. Byte 16 is the first row of the third glyph.
    EXPECT_EQ(bytes->size(), 24u);
    EXPECT_EQ((*bytes)[0], 10);
    EXPECT_EQ((*bytes)[16], 12);
    EXPECT_EQ(heldText(),
              "0x0A,0x55,0x55,0x55,0x55,0x55,0x55,0x55\n"
              "0x0B,0x55,0x55,0x55,0x55,0x55,0x55,0x55\n"
              "0x0C,0x55,0x55,0x55,0x55,0x55,0x55,0x55\n");
    EXPECT_EQ(heldPicture()->width, 24);
}

// Pastes at glyph 40 and looks at 40 and 41, which hold the result, and at 39 and 42, which must
// keep 0x55.
TEST_F(ClipboardTest, PasteReadsEachForm) {
    const std::vector<std::uint8_t> two = {1, 2, 3, 4, 5, 6, 7, 8, 0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0};
    const std::string twoBytes(two.begin(), two.end());
    // Neither colour belongs to the font; the pixels in the darker one are expected to come back
    // as set bits.
    const Raster picture = pictureOf(two, 2, pixelOf(model::rgb(1, 1, 1)), pixelOf(model::rgb(9, 9, 9)));
    struct Case {
        const char* name;
        tk::ClipboardForms forms;
        std::vector<std::uint8_t> first;
        std::vector<std::uint8_t> second;
        std::vector<headless::Message> shown{};  // after the paste, which goes through
    };
    const std::vector<std::uint8_t> unchanged(8, 0x55);
    auto shortGlyph = [](const char* text) { return std::vector<headless::Message>{{"Paste", text}}; };
    // The cases fix the order in which the forms are tried: own bytes, then text, then picture. A
    // form that yields no glyphs gives way to the next, as 3 own bytes do to the text "7". Numbers
    // that do not fill a glyph are still pasted: 11 numbers leave 3 for the second glyph, so 5
    // rows are filled with zeros and a message says so. The 10 before DATA and the 8 of "!8" are
    // not taken as values.
    const std::vector<Case> cases = {
        {"own type before text and picture",
         {std::string(glyphsClipboardType), twoBytes, "9,9,9,9,9,9,9,9", picture},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0}},
        {"C text", textOnly("0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08\n"), {1, 2, 3, 4, 5, 6, 7, 8}, unchanged},
        {"assembler line",
         textOnly(".byte $18,$24,$42,$42,$7E,$42,$42,$00"),
         {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0},
         unchanged},
        {"BASIC DATA line with a short last glyph",
         textOnly("DATA 24,36,66,66,126,66,66,0,255,&H81,%11"),
         {24, 36, 66, 66, 126, 66, 66, 0},
         {255, 0x81, 3, 0, 0, 0, 0, 0},
         shortGlyph("The text holds 11 numbers, not a multiple of 8, so the last glyph was filled up with 5 empty "
                    "rows.")},
        {"other notations",
         textOnly("18h &H24 %01000010"),
         {0x18, 0x24, 0x42, 0, 0, 0, 0, 0},
         unchanged,
         shortGlyph("The text holds 3 numbers, not a multiple of 8, so the last glyph was filled up with 5 empty "
                    "rows.")},
        {"notations of other machines and tools",
         textOnly("10 DATA 24,&3C\n\tdefb #42,#42\n\t!8 0b01111110, B01000010, %.#....#., %01000010\n"),
         {24, 0x3C, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42},
         unchanged},
        {"picture", {{}, {}, {}, picture}, {1, 2, 3, 4, 5, 6, 7, 8}, {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0}},
        {"text without numbers falls to the picture",
         {{}, {}, "hello", picture},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0}},
        {"own bytes not whole glyphs fall to the text",
         {std::string(glyphsClipboardType), "abc", "7", {}},
         {7, 0, 0, 0, 0, 0, 0, 0},
         unchanged,
         shortGlyph("The text holds 1 number, not a multiple of 8, so the last glyph was filled up with 7 empty "
                    "rows.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before wrote glyphs and left a step, so each one needs the 0x55 font and an
        // empty history again.
        SetUp();
        selectCode(40);
        tk::setClipboard(c.forms);
        choose(command::paste);
        EXPECT_EQ(headless::messages(), c.shown);
        EXPECT_EQ(glyph(39), unchanged);
        EXPECT_EQ(glyph(40), c.first);
        EXPECT_EQ(glyph(41), c.second);
        EXPECT_EQ(glyph(42), unchanged);
        // One step even when two glyphs were written.
        EXPECT_EQ(state.history.steps.size(), 1u);
    }
}

TEST_F(ClipboardTest, NothingUsableShowsOneMessageAndChangesNothing) {
    // One number over 255 spoils the whole text, the valid 0x18 before it included. The picture is
    // 12 wide, which is not a whole number of 8-pixel cells. The foreign type holds 8 bytes, a
    // full glyph by size, and is still refused for its name.
    const std::vector<std::pair<const char*, tk::ClipboardForms>> cases = {
        {"empty", {}},
        {"words only", textOnly("no numbers here")},
        {"a number over 255", textOnly("0x18,256")},
        {"picture of 12 x 8", {{}, {}, {}, Raster(12, 8, 0xFF000000u)}},
        {"another program's type", {"application/x-other", "12345678", {}, {}}},
    };
    for (const auto& [name, forms] : cases) {
        SCOPED_TRACE(name);
        SetUp();
        const model::GlyphBytes before = state.set.glyphs;
        tk::setClipboard(forms);
        choose(command::paste);
        EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Paste", "The clipboard holds no glyphs."}}));
        EXPECT_EQ(state.set.glyphs, before);
        EXPECT_TRUE(state.history.steps.empty());
    }
}

TEST_F(ClipboardTest, PasteStopsAtGlyph255AndUndoesAsOneStep) {
    std::string text;
    // 40 numbers make 5 glyphs, but from 253 on there is room for 3. Numbers 0 to 23 land in 253
    // to 255 and 24 to 39 are dropped. The comma after the last number does no harm.
    for (int i = 0; i < 5 * 8; ++i) text += std::to_string(i) + ",";
    tk::setClipboard(textOnly(text));
    selectCode(253);
    const model::GlyphBytes before = state.set.glyphs;
    choose(command::paste);
    EXPECT_EQ(glyph(253), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(glyph(255), (std::vector<std::uint8_t>{16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(glyph(252), std::vector<std::uint8_t>(8, 0x55));
    // A single undo has to bring back all three glyphs.
    choose(command::undo);
    EXPECT_EQ(state.set.glyphs, before);
}

TEST_F(ClipboardTest, ACopyPastesBackElsewhere) {
    // A diagonal from 0x01 in the top row to 0x80 in the bottom row, so a glyph pasted mirrored or
    // upside down would not match.
    for (int row = 0; row < 8; ++row) glyphRow(3, row) = static_cast<std::uint8_t>(1 << row);
    selectCode(3);
    choose(command::copy);
    selectCode(99);
    choose(command::paste);
    EXPECT_EQ(glyph(99), glyph(3));
}

namespace {

constexpr std::size_t largestPaste = std::size_t{16} * 1024 * 1024;

// Glyph numbers first, then spaces up to the size.
std::string numbersPaddedTo(std::size_t size) {
    // The numbers take 39 characters; a smaller size would cut them off instead of padding them.
    std::string text = "0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08";
    text.resize(size, ' ');
    return text;
}

// A picture whose first cell has its top left pixel in ink, so that the
// glyph pasted from it starts with 0x80.
Raster pictureOfSize(int width, int height) {
    Raster picture(width, height, pixelOf(model::rgb(9, 9, 9)));
    picture.row(0)[0] = pixelOf(model::rgb(1, 1, 1));
    return picture;
}

}  // namespace

TEST_F(ClipboardTest, TheHeadlessClipboardReadsEachFormWithinItsBound) {
    // A limit counts as within bounds: 8 bytes pass a limit of 8 and fail one of 7. For the
    // picture the limit is in pixels, and its width of 16 passes 16 and fails 15.
    tk::setClipboard({std::string(glyphsClipboardType), "12345678", "1234", Raster(16, 8, 0xFF000000u)});
    EXPECT_EQ(tk::clipboardBytes(glyphsClipboardType, 8).held, tk::ClipboardHeld::Form);
    EXPECT_EQ(tk::clipboardText(4).held, tk::ClipboardHeld::Form);
    EXPECT_EQ(tk::clipboardPicture(16).held, tk::ClipboardHeld::Form);
    const tk::ClipboardRead<std::string> bytes = tk::clipboardBytes(glyphsClipboardType, 7);
    const tk::ClipboardRead<std::string> text = tk::clipboardText(3);
    const tk::ClipboardRead<Raster> picture = tk::clipboardPicture(15);
    EXPECT_EQ(bytes.held, tk::ClipboardHeld::TooLarge);
    EXPECT_EQ(text.held, tk::ClipboardHeld::TooLarge);
    EXPECT_EQ(picture.held, tk::ClipboardHeld::TooLarge);
    // A form that is too large comes back empty, so a caller cannot take a cut-off part for the
    // whole.
    EXPECT_TRUE(bytes.form.empty());
    EXPECT_TRUE(text.form.empty());
    EXPECT_TRUE(picture.form.pixels.empty());
    tk::setClipboard({});
    // An empty clipboard is told apart from one that holds too much, even with a limit of 0.
    EXPECT_EQ(tk::clipboardText(0).held, tk::ClipboardHeld::Nothing);
}

TEST_F(ClipboardTest, PasteOfAsMuchAsAnImportReadsWrites) {
    const std::vector<std::uint8_t> numbers = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<std::uint8_t> cornerInk = {0x80, 0, 0, 0, 0, 0, 0, 0};
    // Each case lies exactly on its limit. From glyph 40 on there is room for 216 glyphs, so most
    // of the data has nowhere to go, and the paste still goes through as one step with no message.
    const std::vector<std::pair<const char*, tk::ClipboardForms>> cases = {
        {"own bytes of 16 MiB", {std::string(glyphsClipboardType), std::string(largestPaste, '\x01'), {}, {}}},
        {"text of 16 MiB", textOnly(numbersPaddedTo(largestPaste))},
        {"picture 4096 wide", {{}, {}, {}, pictureOfSize(4096, 8)}},
        {"picture 4096 high", {{}, {}, {}, pictureOfSize(8, 4096)}},
    };
    // Matched to the cases by index, so the two lists must keep the same order.
    const std::vector<std::vector<std::uint8_t>> expected = {std::vector<std::uint8_t>(8, 1), numbers, cornerInk,
                                                             cornerInk};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        SetUp();
        selectCode(40);
        tk::setClipboard(cases[i].second);
        choose(command::paste);
        EXPECT_TRUE(headless::messages().empty());
        EXPECT_EQ(glyph(40), expected[i]);
        EXPECT_EQ(state.history.steps.size(), 1u);
    }
}

TEST_F(ClipboardTest, PasteOfMoreThanAnImportReadsSaysSoAndChangesNothing) {
    // The byte too many is a space, so the numbers themselves are the same as in the text that
    // pastes.
    const std::string textTooLarge = numbersPaddedTo(largestPaste + 1);
    const Raster glyphPicture = pictureOfSize(8, 8);
    const Message tooLarge{"Paste", "The clipboard holds more than 16 MiB, more than any font to paste."};
    const Message pictureTooLarge{"Paste",
                                  "The clipboard holds a picture wider or higher than 4096 pixels; at most 4096 x 4096 "
                                  "paste."};
    struct Case {
        const char* name;
        tk::ClipboardForms forms;
        Message message;
    };
    // The sizes stay multiples of 8, 16 MiB + 8 bytes and 4096 + 8 = 4104 pixels, so only the size
    // can be the reason for refusal. A form that is too large ends the search: the usable text or
    // picture behind it is not pasted. Text without numbers does give way, so the last case
    // reports the picture.
    const std::vector<Case> cases = {
        {"own bytes of 16 MiB and 8 bytes",
         {std::string(glyphsClipboardType), std::string(largestPaste + 8, '\x01'), "1,2,3", {}},
         tooLarge},
        {"text of 16 MiB and a byte", textOnly(textTooLarge), tooLarge},
        {"text too large before a picture that would paste", {{}, {}, textTooLarge, glyphPicture}, tooLarge},
        {"picture 4104 wide", {{}, {}, {}, pictureOfSize(4104, 8)}, pictureTooLarge},
        {"picture 4104 high", {{}, {}, {}, pictureOfSize(8, 4104)}, pictureTooLarge},
        {"picture 4104 wide behind text of no glyphs", {{}, {}, "hello", pictureOfSize(4104, 8)}, pictureTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const model::GlyphBytes before = state.set.glyphs;
        tk::setClipboard(c.forms);
        choose(command::paste);
        // Compares the whole list, so a second message, such as the one for an empty clipboard,
        // would fail the case too.
        EXPECT_EQ(headless::messages(), std::vector<Message>{c.message});
        EXPECT_EQ(state.set.glyphs, before);
        EXPECT_TRUE(state.history.steps.empty());
    }
}
