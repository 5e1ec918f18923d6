/*
 * Chooses each built-in character set through its menu command and checks what the command leaves
 * in the editor's state and on the screen. A table of expected rows drives one general test: the
 * set is first filled with a byte pattern and odd colours, then the command runs, and glyphs,
 * colours and the three views are compared. The view checks recompute each pixel from the state
 * and return the first one that differs, or nothing. The later tests look at single sets: the
 * blocks that follow the bits of their codes, and the places where a simple rule has an exception.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/handles.h"
#include "editor/map_view.h"
#include "model/builtin_sets.h"
#include "program_harness.h"

namespace {

using Glyph = std::array<std::uint8_t, 8>;

// One row per set, as the "Charset" sub-menu offers them.
struct SetRow {
    tk::CommandId command;
    model::BuiltIn which;
    const char* caption;
    int tableGlyphs;     // glyphs taken from the set's table, from code 0 on
    bool inverseCopies;  // the inverse of each table glyph follows the table
    // Each set has its own order of codes, so A lies at 65 in the ASCII-like sets but at 1, 33 or
    // 38 in others. A table that lands one glyph off fails at this code.
    int codeOfA;
    // Eight rows from top to bottom, bit 7 the leftmost pixel. They are written out here rather
    // than read from the model, so the table is checked against something outside itself.
    Glyph capitalA;
    Colour ink;
    Colour paper;
};

// A row with inverse copies takes up twice its table glyphs, which must stay within 256 codes: 128
// fills them all, while the ZX80's 64 end at code 127. Codes past the end have to survive the
// command, as the Spectrum's 144 to 255 do.
const SetRow setRows[] = {
    {command::setIbmPcCga,
     model::BuiltIn::IbmPcCga,
     "IBM PC CGA",
     256,
     false,
     65,
     {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00},
     rgb(255, 255, 255),
     rgb(0, 0, 0)},
    {command::setC64Caps,
     model::BuiltIn::C64Caps,
     "C64 CAPS",
     256,
     false,
     1,
     {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00},
     rgb(112, 109, 235),
     rgb(46, 44, 155)},
    {command::setAtariXl,
     model::BuiltIn::AtariXl,
     "Atari XL",
     128,
     true,
     33,
     {0x00, 0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x00},
     rgb(97, 174, 253),
     rgb(1, 78, 157)},
    {command::setIbmPc866,
     model::BuiltIn::IbmPc866,
     "IBM PC 866",
     256,
     false,
     65,
     {0x30, 0x48, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x00},
     rgb(255, 255, 255),
     rgb(0, 0, 0)},
    {command::setZxSpectrum,
     model::BuiltIn::ZxSpectrum,
     "ZX Spectrum",
     144,
     false,
     65,
     {0x00, 0x3C, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00},
     rgb(0, 0, 0),
     rgb(203, 203, 203)},
    {command::setZx80,
     model::BuiltIn::Zx80,
     "ZX80",
     64,
     true,
     38,
     {0x00, 0x3E, 0x41, 0x41, 0x7F, 0x41, 0x41, 0x00},
     rgb(0, 0, 0),
     rgb(255, 255, 255)},
    {command::setMicrosha,
     model::BuiltIn::Microsha,
     "Microsha(USSR)",
     128,
     true,
     65,
     {0x04, 0x0A, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00},
     rgb(255, 255, 255),
     rgb(0, 0, 0)},
    {command::setJupiterAce,
     model::BuiltIn::JupiterAce,
     "Jupiter Ace",
     128,
     true,
     65,
     {0x00, 0x3C, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00},
     rgb(255, 255, 255),
     rgb(0, 0, 0)},
};

// A byte pattern that no set holds at these places: every glyph differs
// from its neighbours and from its own inverse.
std::uint8_t patternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 37 + 11 + i / 8); }

Glyph glyphOf(const model::GlyphBytes& glyphs, int code) {
    Glyph glyph{};
    for (int r = 0; r < 8; ++r) glyph[r] = model::glyphRow(glyphs, code, r);
    return glyph;
}

// The ~ works on an int, so the cast cuts the result back to a byte: 0x18 becomes 0xE7. The glyph
// comes in by value and the caller's stays as it was.
Glyph inverseOf(Glyph glyph) {
    for (auto& row : glyph) row = static_cast<std::uint8_t>(~row);
    return glyph;
}

// Decimal numbers with commas and no spaces, as the data field shows them: rows 0x18, 0x24 begin
// "24,36". Without the cast to int the stream would write each byte as a character.
std::string listing(const Glyph& glyph) {
    std::ostringstream text;
    for (int r = 0; r < 8; ++r) text << (r > 0 ? "," : "") << static_cast<int>(glyph[r]);
    return text.str();
}

// Column 0 tests 0x80 and column 7 tests 0x01, so columns count from the left.
bool inkAt(const model::GlyphBytes& glyphs, int code, int column, int row) {
    return (model::glyphRow(glyphs, code, row) & (0x80u >> column)) != 0;
}

// The first pixel of a view that does not show the glyphs in these colours,
// or nothing when all agree.
std::optional<std::string> gridImageMismatch(const EditorState& state) {
    // The image holds 16 glyphs to a row, each pixel drawn 2 x 2. At x 37, y 20 the code is 2 + 16
    // * 1 = 18, and the pixel is column 5 / 2 = 2, row 4 / 2 = 2.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int code = x / 16 + 16 * (y / 16);
            const Colour expected =
                inkAt(state.set.glyphs, code, (x % 16) / 2, (y % 16) / 2) ? state.set.ink : state.set.paper;
            if (headless::imagePixel(gridImage, x, y) != expected) {
                return "grid " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> editorMismatch(const EditorState& state) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const Colour expected =
                inkAt(state.set.glyphs, state.currentCode, column, row) ? state.set.ink : state.set.paper;
            // The middle of the square, away from the dotted lines.
            if (headless::canvasPixel(editorCanvas, 16 * column + 7, 16 * row + 7) != expected) {
                return "editor " + std::to_string(column) + "," + std::to_string(row);
            }
        }
    }
    // Reached only when all 64 squares agree, so a mismatch named here concerns the text alone.
    if (headless::widgetText(dataField) != listing(glyphOf(state.set.glyphs, state.currentCode))) {
        return "data field " + headless::widgetText(dataField);
    }
    return std::nullopt;
}

// Maps are drawn one to one, 8 pixels to a cell. The bounds come from the map in the state, so an
// 80 x 50 map has all its 640 x 400 pixels compared.
std::optional<std::string> mapMismatch(const EditorState& state) {
    for (int y = 0; y < 8 * state.map.rows; ++y) {
        for (int x = 0; x < 8 * state.map.columns; ++x) {
            const int code = model::mapCell(state.map, x / 8, y / 8);
            const Colour expected = inkAt(state.set.glyphs, code, x % 8, y % 8) ? state.set.ink : state.set.paper;
            if (headless::canvasPixel(mapCanvas, x, y) != expected) {
                return "map " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Starts the program anew for each test and gives short access to the glyphs in its state.
class BuiltInSetTest : public ProgramTest {
protected:
    void SetUp() override { start(); }

    // Writes straight into the state and redraws nothing. The views then still show the old
    // glyphs, so a command that forgets to redraw one is caught by the pixel checks.
    void fillWithPattern() {
        for (std::size_t i = 0; i < state.set.glyphs.size(); ++i) state.set.glyphs[i] = patternByte(i);
    }

    Glyph glyph(int code) const { return glyphOf(state.set.glyphs, code); }
};

TEST_F(BuiltInSetTest, EachSetFillsItsCodesTakesItsColoursAndRedrawsEveryView) {
    for (const SetRow& set : setRows) {
        SCOPED_TRACE(set.caption);
        fillWithPattern();
        // No set uses these two colours, so they cannot pass for the expected ones if the command
        // leaves them alone.
        state.set.ink = rgb(1, 2, 3);
        state.set.paper = rgb(4, 5, 6);
        ASSERT_EQ(headless::menuItemCaption(set.command), set.caption);
        choose(set.command);

        const model::BuiltInSet* row = &model::builtInSet(set.which);
        EXPECT_EQ(row->table.size(), static_cast<std::size_t>(8 * set.tableGlyphs));
        EXPECT_EQ(glyph(set.codeOfA), set.capitalA);
        EXPECT_EQ(state.set.ink, set.ink);
        EXPECT_EQ(state.set.paper, set.paper);

        // The table lands from code 0 on, then the inverse copies, then the
        // codes that keep the pattern.
        EXPECT_TRUE(std::equal(row->table.begin(), row->table.end(), state.set.glyphs.begin()));
        // For the Atari XL this is 256 and the loop below covers 128 to 255; for a set without
        // copies it equals the table's end and that loop does nothing.
        const int inverseEnd = set.inverseCopies ? 2 * set.tableGlyphs : set.tableGlyphs;
        for (int code = set.tableGlyphs; code < inverseEnd; ++code) {
            ASSERT_EQ(glyph(code), inverseOf(glyph(code - set.tableGlyphs))) << code;
        }
        // Counts bytes, not codes: for the ZX80 it starts at 8 * 128 = 1024. When the set fills
        // all 256 codes there is nothing left to compare.
        for (std::size_t i = 8 * static_cast<std::size_t>(inverseEnd); i < state.set.glyphs.size(); ++i) {
            ASSERT_EQ(state.set.glyphs[i], patternByte(i)) << "byte " << i;
        }

        EXPECT_EQ(gridImageMismatch(state), std::nullopt);
        EXPECT_EQ(editorMismatch(state), std::nullopt);
        EXPECT_EQ(mapMismatch(state), std::nullopt);
        // The image was checked pixel by pixel above; this one sample ties the visible canvas to
        // it.
        EXPECT_EQ(headless::canvasPixel(gridCanvas, 40, 40), headless::imagePixel(gridImage, 40, 40));

        // A copy, so that choosing the same set a second time can be shown to change no byte, the
        // inverse copies included.
        const model::GlyphBytes once = state.set.glyphs;
        choose(set.command);
        EXPECT_EQ(state.set.glyphs, once);
    }
    EXPECT_TRUE(headless::messages().empty());
}

// Puts the code, range, map and folder at unusual values first, so that a command that resets or
// obeys one of them shows up in the checks below.
TEST_F(BuiltInSetTest, ASetFillsFromCodeZeroWhateverTheCurrentGlyphAndKeepsTheRest) {
    fillWithPattern();
    // 200 is 12 * 16 + 8, which gives the cursor column 8 and row 12 expected after the command.
    selectCode(200);
    // The ticked range 17 to 240 must not limit the set: glyphs outside it are filled as well.
    headless::moveSlider(rangeBeginSlider, 17);
    headless::moveSlider(rangeEndSlider, 240);
    headless::clickButton(rangeCheck);
    headless::chooseMenu(command::mapPc80x50);  // 80 x 50, shown
    headless::chooseMenu(command::fillMap);     // fill the map with 200
    run();
    state.lastDirectory = "/some/folder/";
    const model::ScreenMap map = state.map;
    const std::string caption = headless::windowCaption(mainWindow);

    choose(command::setAtariXl);  // Atari XL: 128 glyphs, then their inverses
    // Glyph 200 is the inverse of table glyph 72, and the editor shows it.
    const Glyph expected200 = inverseOf(glyphOf(state.set.glyphs, 72));
    EXPECT_EQ(glyph(200), expected200);
    // Glyph 200 was compared with the inverse of glyph 72 as it stands in the state, which shows
    // only that the two fit together. Reading 72 from the table itself shows that both are right.
    Glyph table72{};
    std::copy_n(model::builtInSet(model::BuiltIn::AtariXl).table.begin() + 8 * 72, 8, table72.begin());
    EXPECT_EQ(glyph(72), table72);
    EXPECT_EQ(headless::widgetText(dataField), listing(expected200));
    EXPECT_EQ(editorMismatch(state), std::nullopt);
    EXPECT_EQ(glyph(33), (Glyph{0x00, 0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x00}));

    EXPECT_EQ(state.currentCode, 200);
    EXPECT_EQ(state.cursorColumn, 8);
    EXPECT_EQ(state.cursorRow, 12);
    EXPECT_EQ(headless::windowCaption(mainWindow), caption);
    EXPECT_EQ(tk::sliderPosition(rangeBeginSlider), 17);
    EXPECT_EQ(tk::sliderPosition(rangeEndSlider), 240);
    EXPECT_TRUE(tk::isChecked(rangeCheck));
    EXPECT_EQ(state.map, map);
    EXPECT_EQ(state.map.columns, 80);
    EXPECT_EQ(state.map.rows, 50);
    EXPECT_EQ(state.lastDirectory, "/some/folder/");
    // The whole 80 x 50 map shows the new glyph 200 in the Atari colours.
    EXPECT_EQ(mapMismatch(state), std::nullopt);
    // The last pixel of the map: 80 * 8 - 1 and 50 * 8 - 1, in cell 79, 49. The colours are
    // written out because the map check takes its colours from the state and would accept wrong
    // ones there.
    EXPECT_EQ(headless::canvasPixel(mapCanvas, 639, 399),
              inkAt(state.set.glyphs, 200, 7, 7) ? rgb(97, 174, 253) : rgb(1, 78, 157));
}

TEST_F(BuiltInSetTest, C64UpperHalfIsTheInverseExceptRowFiveOfTheAtSign) {
    choose(command::setC64Caps);
    // Starts at 129 because glyph 128, the at sign's partner, breaks the rule and is checked row
    // by row below.
    for (int code = 129; code < 256; ++code) ASSERT_EQ(glyph(code), inverseOf(glyph(code - 128))) << code;
    const Glyph atSign = glyph(0);
    const Glyph inverseAt = glyph(128);
    for (int r = 0; r < 8; ++r) {
        if (r == 5) continue;
        EXPECT_EQ(inverseAt[r], static_cast<std::uint8_t>(~atSign[r])) << r;
    }
    EXPECT_EQ(inverseAt[5], 0x99);
    // Proves that the exception is real: if row 5 were a plain inverse too, the test would have no
    // reason to skip it.
    EXPECT_NE(static_cast<std::uint8_t>(~atSign[5]), 0x99);
}

// For the 2 x 2 block graphics: the byte of a top row (0-3) or a bottom
// row (4-7) of an 8-pixel cell from which quadrants are filled.
std::uint8_t halves(bool left, bool right) { return static_cast<std::uint8_t>((left ? 0xF0 : 0) | (right ? 0x0F : 0)); }

TEST_F(BuiltInSetTest, ZxSpectrumControlCodesAreBlankAndItsBlocksFollowTheirBits) {
    choose(command::setZxSpectrum);
    for (int code = 0; code < 32; ++code) ASSERT_EQ(glyph(code), Glyph{}) << code;
    for (int n = 0; n < 16; ++n) {
        // Bit 0 fills the top right, bit 1 the top left, bit 2 the bottom right and bit 3 the
        // bottom left. For n = 6 the top rows are 0xF0 and the bottom rows 0x0F, at code 134.
        const std::uint8_t top = halves(n & 2, n & 1);
        const std::uint8_t bottom = halves(n & 8, n & 4);
        EXPECT_EQ(glyph(128 + n), (Glyph{top, top, top, top, bottom, bottom, bottom, bottom})) << 128 + n;
    }
}

TEST_F(BuiltInSetTest, Zx80BlocksAndGreysSitAtTheirCodes) {
    choose(command::setZx80);
    struct Block {
        int code;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    // These codes do not follow the bits of the quadrants, so each block is listed. Code 2 fills
    // both left quadrants, which makes all eight rows 0xF0.
    const Block blocks[] = {
        {2, true, false, true, false},  {3, false, false, true, true},  {4, true, false, false, false},
        {5, false, true, false, false}, {6, false, false, true, false}, {7, false, false, false, true},
        {8, false, true, true, false},
    };
    for (const Block& b : blocks) {
        const std::uint8_t top = halves(b.topLeft, b.topRight);
        const std::uint8_t bottom = halves(b.bottomLeft, b.bottomRight);
        EXPECT_EQ(glyph(b.code), (Glyph{top, top, top, top, bottom, bottom, bottom, bottom})) << b.code;
    }
    // 9 a checkerboard: each row the inverse of the one above, half the
    // pixels ink; 10 and 11 its bottom and top halves.
    const Glyph grey = glyph(9);
    // As each row inverts the one above, rows 0, 2, 4 and 6 are the same, and so are 1, 3, 5 and
    // 7.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(std::popcount(grey[r]), 4) << r;
        if (r > 0) {
            EXPECT_EQ(grey[r], static_cast<std::uint8_t>(~grey[r - 1])) << r;
        }
    }
    EXPECT_EQ(grey[0] & (grey[0] >> 1), 0);  // no two ink pixels side by side
    EXPECT_EQ(glyph(10), (Glyph{0, 0, 0, 0, grey[4], grey[5], grey[6], grey[7]}));
    EXPECT_EQ(glyph(11), (Glyph{grey[0], grey[1], grey[2], grey[3], 0, 0, 0, 0}));
    EXPECT_EQ(glyph(0), Glyph{});
}

TEST_F(BuiltInSetTest, JupiterAceRepeatsEightBlocksFourTimes) {
    choose(command::setJupiterAce);
    for (int code = 0; code < 32; ++code) {
        // Code 13 gives n = 5: 0x0F in the top rows and in the bottom rows. The bottom left
        // quadrant is never filled here; blocks that have it come from the inverse copies at 128
        // and up.
        const int n = code % 8;
        const std::uint8_t top = halves(n & 2, n & 1);
        const std::uint8_t bottom = halves(false, n & 4);
        EXPECT_EQ(glyph(code), (Glyph{top, top, top, top, bottom, bottom, bottom, bottom})) << code;
    }
}

TEST_F(BuiltInSetTest, MicroshaKeepsToTheRightSixColumnsAndItsQuadrantsFollowTheirBits) {
    choose(command::setMicrosha);
    for (int code = 0; code < 128; ++code) {
        // 0xC0 masks the two leftmost columns. Only the table's 128 glyphs are tested, since the
        // inverse copies have those columns filled.
        for (int r = 0; r < 8; ++r) ASSERT_EQ(glyph(code)[r] & 0xC0, 0) << code << " row " << r;
    }
    // The six-pixel cell is columns 2-7: its left half columns 2-4 (0x38),
    // its right half columns 5-7 (0x07); the top half rows 0-3, the bottom
    // half rows 4-7.
    const int blockCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
    // Bit 3 names no quadrant, so codes 8 to 15 and 24 to 31 are left out. Code 22 is 16 + 4 + 2:
    // the top rows are 0x07 and the bottom rows 0x38 | 0x07 = 0x3F.
    for (int code : blockCodes) {
        const auto top = static_cast<std::uint8_t>(((code & 1) ? 0x38 : 0) | ((code & 2) ? 0x07 : 0));
        const auto bottom = static_cast<std::uint8_t>(((code & 16) ? 0x38 : 0) | ((code & 4) ? 0x07 : 0));
        EXPECT_EQ(glyph(code), (Glyph{top, top, top, top, bottom, bottom, bottom, bottom})) << code;
    }
    EXPECT_EQ(glyph(127), (Glyph{0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x00}));
}

TEST_F(BuiltInSetTest, Ibm866IsDrawnDifferentlyFromCgaWhereTheCharactersAgree) {
    choose(command::setIbmPcCga);
    // Has to be a copy, because the next command overwrites the glyphs in the state.
    const model::GlyphBytes cga = state.set.glyphs;
    choose(command::setIbmPc866);
    const model::GlyphBytes cp866 = state.set.glyphs;
    const auto same = [&](int code) {
        return std::equal(cga.begin() + 8 * code, cga.begin() + 8 * code + 8, cp866.begin() + 8 * code);
    };
    struct Span {
        int first;
        int last;
    };
    // Both ends are included. Codes 128 to 175 and 224 to 239, where code page 866 has Cyrillic
    // letters, are not compared, and neither is 255.
    const Span differing[] = {{1, 31}, {33, 127}, {176, 218}, {240, 254}};
    for (const Span& span : differing) {
        for (int code = span.first; code <= span.last; ++code) EXPECT_FALSE(same(code)) << code;
    }
    // Only one drawing is right for these.
    const int shared[] = {0, 32, 219, 220, 221, 222, 223};
    for (int code : shared) EXPECT_TRUE(same(code)) << code;
}
