// The colour screen in the model: the palettes, the pixel rule of each mode
// on one cell, the border, and the operations that change colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/colour_edits.h"
#include "model/colour_picture.h"
#include "model/colour_screen.h"
#include "model/history_check.h"

namespace {

using model::ScreenColour;
using model::ScreenMode;

// Each palette is read at number i and at i + count, and both must give the same entry: C64 number
// 18 gives entry 2 of 16, and ZX number 10 gives entry 2 of 8.
TEST(ColourScreen, PalettesHoldTheMachinesColours) {
    struct Case {
        ScreenMode mode;
        // Tells the two ZX palettes apart; the C64 palette is checked with it false.
        bool bright;
        std::vector<std::uint32_t> colours;
    };
    const Case cases[] = {
        {ScreenMode::C64Hires,
         false,
         {0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F, 0x6F4F25, 0x433900, 0x9A6759,
          0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595}},
        {ScreenMode::ZxAttributes,
         false,
         {0x000000, 0x0000D7, 0xD70000, 0xD700D7, 0x00D700, 0x00D7D7, 0xD7D700, 0xD7D7D7}},
        {ScreenMode::ZxAttributes,
         true,
         {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        // The length of the written-out list doubles as the expected colour count, 16 for C64
        // hires and 8 for ZX attributes, so a list that is too short or too long fails as well.
        const int count = static_cast<int>(c.colours.size());
        EXPECT_EQ(model::colourCountOf(c.mode), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(model::colourOf(c.mode, i, c.bright), c.colours[static_cast<std::size_t>(i)])
                << model::screenModeName(c.mode) << " " << i << (c.bright ? " bright" : "");
            // The machines read only the palette's bits of a colour number.
            EXPECT_EQ(model::colourOf(c.mode, i + count, c.bright), c.colours[static_cast<std::size_t>(i)]);
        }
    }
}

// Mode names must survive the way to a name and back, and each screen colour must land in its own
// member.
TEST(ColourScreen, ModesAndScreenColoursGoByTheirNames) {
    for (int m = 0; m < model::screenModeCount; ++m) {
        // The cast relies on the modes being numbered from 0 to screenModeCount - 1 without a gap.
        const auto mode = static_cast<ScreenMode>(m);
        EXPECT_EQ(model::screenModeNamed(model::screenModeName(mode)), mode);
    }
    EXPECT_EQ(model::screenModeNamed("c64-ecm"), ScreenMode::C64ExtendedBackground);
    // A name has to match in full: "c64" is the beginning of "c64-ecm" and still finds no mode.
    EXPECT_FALSE(model::screenModeNamed("c64"));
    EXPECT_FALSE(model::screenModeNamed(""));
    model::ScreenColours colours;
    // Each colour gets its number plus one, so the values 1 to 7 are all different and none is 0.
    // A value written to the wrong member, or not written, therefore shows in the checks below.
    for (int c = 0; c < model::screenColourCount; ++c) {
        model::setScreenColourValue(colours, static_cast<ScreenColour>(c), static_cast<std::uint8_t>(c + 1));
    }
    EXPECT_EQ(colours.backgrounds, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(colours.multicolour1, 5);
    EXPECT_EQ(colours.multicolour2, 6);
    EXPECT_EQ(colours.border, 7);
    EXPECT_STREQ(model::screenColourName(ScreenColour::Multicolour2), "multicolour2");
}

// Words that are the colours' 0xRRGGBB, so that a picture reads as the
// palettes' entries.
std::uint32_t sameWord(std::uint32_t rrggbb) { return rrggbb; }

// Neither this word nor plainPaper is an entry of a C64 or ZX palette, so a Plain cell drawn from
// a palette, or a palette cell drawn in ink and paper, cannot match by chance.
constexpr std::uint32_t plainInk = 0xABCDEF;
constexpr std::uint32_t plainPaper = 0x123456;

// One cell to draw and what its top pixel row must look like; the test builds a map of a single
// cell from it.
struct CellCase {
    const char* name;
    ScreenMode mode;
    model::ScreenColours screen;
    // Wider than a byte, so that a case can hold 0x101 and check that C64 hires draws glyph 1 for
    // it.
    std::int32_t code;
    // The raw colour byte as the map stores it, with bits the mode ignores left in where a case is
    // about them.
    std::uint8_t colour;
    // The half of the flash cycle in which ink and paper change places; it matters only to ZX
    // cells with bit 7 of the colour set.
    bool flashSwapped;
    // The eight pixels of the glyph row 0b00011011: palette entries, or
    // the Plain words.
    std::vector<std::uint32_t> expected;
};

// The number is used as an index without masking, so it must lie in 0 to 15. Cases therefore state
// the reduced number themselves: colour 0xF3 is expected as c64(3).
std::uint32_t c64(int n) { return model::c64Palette[static_cast<std::size_t>(n)]; }
// Like c64, it takes an entry that is already reduced, here 0 to 7; bright picks the palette as
// bit 6 of a ZX colour byte does.
std::uint32_t zx(int n, bool bright) {
    return (bright ? model::zxBrightPalette : model::zxNormalPalette)[static_cast<std::size_t>(n)];
}

model::ScreenColours screenOf(std::array<std::uint8_t, 4> backgrounds, std::uint8_t multicolour1,
                              std::uint8_t multicolour2) {
    model::ScreenColours screen;
    screen.backgrounds = backgrounds;
    screen.multicolour1 = multicolour1;
    screen.multicolour2 = multicolour2;
    // The border is the same for all users of this helper, and the border test expects it as
    // c64(14). It differs from the cell colours 2 to 5 and the background 0 used there.
    screen.border = 14;
    return screen;
}

// Gives the expected row for modes with one bit per pixel; multicolour rows take two pixels per
// value and are written out in the cases.
std::vector<std::uint32_t> pixelsByBits(std::uint8_t bits, std::uint32_t set, std::uint32_t clear) {
    std::vector<std::uint32_t> pixels(8);
    // Bit 7 is the leftmost pixel. For 0b00011011 pixels 3, 4, 6 and 7 get set and pixels 0, 1, 2
    // and 5 get clear.
    for (std::size_t l = 0; l < 8; ++l) pixels[l] = (bits & (0x80u >> l)) ? set : clear;
    return pixels;
}

// Read as pairs this byte is 00, 01, 10, 11, so one row shows all four multicolour sources. It
// also differs from its mirror image, so a row drawn from the wrong end fails.
constexpr std::uint8_t row = 0b00011011;

// The expected pixels are worked out by hand from each mode's rule. For ZX the byte (5 << 3) | 2
// means ink 2 on paper 5; for extended background the code 0x41 means glyph 1 on background 0x41
// >> 6 = 1, and 0xC1 means glyph 1 on background 3.
const std::vector<CellCase>& cellCases() {
    // The four backgrounds and the two multicolours are six different numbers, so a pixel that
    // takes the wrong source gets a visibly wrong colour.
    const model::ScreenColours screen = screenOf({6, 9, 10, 11}, 1, 2);
    // Built on the first call and kept until the program ends, which is why a reference to it can
    // be returned.
    static const std::vector<CellCase> cases = {
        {"plain keeps ink and paper", ScreenMode::Plain, screen, 1, 5, false, pixelsByBits(row, plainInk, plainPaper)},
        {"hires", ScreenMode::C64Hires, screen, 1, 2, false, pixelsByBits(row, c64(2), c64(6))},
        {"hires reads the colour's low four bits", ScreenMode::C64Hires, screen, 1, 0xF3, false,
         pixelsByBits(row, c64(3), c64(6))},
        {"hires shows the code's low byte", ScreenMode::C64Hires, screen, 0x101, 2, false,
         pixelsByBits(row, c64(2), c64(6))},
        {"multicolour cell: pairs 00 01 10 11",
         ScreenMode::C64Multicolour,
         screen,
         1,
         8 | 5,
         false,
         {c64(6), c64(6), c64(1), c64(1), c64(2), c64(2), c64(5), c64(5)}},
        {"multicolour cell shows colour AND 7",
         ScreenMode::C64Multicolour,
         screen,
         1,
         15,
         false,
         {c64(6), c64(6), c64(1), c64(1), c64(2), c64(2), c64(7), c64(7)}},
        {"bit 3 clear in multicolour is hires", ScreenMode::C64Multicolour, screen, 1, 5, false,
         pixelsByBits(row, c64(5), c64(6))},
        {"multicolour reads the colour's low four bits",
         ScreenMode::C64Multicolour,
         screen,
         1,
         0xF0 | 8 | 3,
         false,
         {c64(6), c64(6), c64(1), c64(1), c64(2), c64(2), c64(3), c64(3)}},
        {"hires in multicolour reads them too", ScreenMode::C64Multicolour, screen, 1, 0x30 | 4, false,
         pixelsByBits(row, c64(4), c64(6))},
        {"extended background 0", ScreenMode::C64ExtendedBackground, screen, 1, 12, false,
         pixelsByBits(row, c64(12), c64(6))},
        {"extended background 1", ScreenMode::C64ExtendedBackground, screen, 0x41, 12, false,
         pixelsByBits(row, c64(12), c64(9))},
        {"extended background 3", ScreenMode::C64ExtendedBackground, screen, 0xC1, 4, false,
         pixelsByBits(row, c64(4), c64(11))},
        {"zx ink and paper", ScreenMode::ZxAttributes, screen, 1, (5 << 3) | 2, false,
         pixelsByBits(row, zx(2, false), zx(5, false))},
        {"zx bright", ScreenMode::ZxAttributes, screen, 1, 0x40 | (1 << 3) | 6, false,
         pixelsByBits(row, zx(6, true), zx(1, true))},
        {"zx flash shown steady", ScreenMode::ZxAttributes, screen, 1, 0x80 | (7 << 3), false,
         pixelsByBits(row, zx(0, false), zx(7, false))},
        {"zx flash swapped", ScreenMode::ZxAttributes, screen, 1, 0xC0 | (7 << 3) | 2, true,
         pixelsByBits(row, zx(7, true), zx(2, true))},
        {"zx swap leaves cells without flash", ScreenMode::ZxAttributes, screen, 1, (7 << 3) | 2, true,
         pixelsByBits(row, zx(2, false), zx(7, false))},
    };
    return cases;
}

// Glyph 1 holds the row; every other glyph, 0x41 and 0xC1 among them, a
// sentinel, so that the wrong glyph shows.
model::GlyphBytes fixtureGlyphs() {
    model::GlyphBytes glyphs{};
    glyphs.fill(0xA5);
    // Only the top row is written; rows 1 to 7 of glyph 1 keep the sentinel, and the test
    // accordingly compares only the first eight pixels.
    model::glyphRow(glyphs, 1, 0) = row;
    return glyphs;
}

// Draws each case as a 1 x 1 map, so the cell's pixel rule is the only thing that decides the
// result.
TEST(ColourPicture, EachModeDrawsACellByItsRule) {
    const model::GlyphBytes glyphs = fixtureGlyphs();
    for (const CellCase& c : cellCases()) {
        SCOPED_TRACE(c.name);
        model::ScreenMap map;
        model::resizeMap(map, 1, 1);
        model::setMapCell(map, 0, 0, c.code);
        model::setMapColour(map, 0, 0, c.colour);
        // The patterns hold everything that depends on the mode and the screen colours. With
        // sameWord as the conversion the drawn words are the palette entries themselves and can be
        // compared with the cases directly.
        const model::ScreenPatterns patterns(c.mode, c.screen, model::paletteWords(c.mode, sameWord), plainInk,
                                             plainPaper, c.flashSwapped);
        // The buffer starts with a value that is in no palette and is neither Plain word, so a
        // pixel that is not drawn fails instead of passing as black.
        std::vector<std::uint32_t> pixels(64, 0x99);
        // The second member of the target is the number of words from one pixel row to the next,
        // here 8 for a picture one cell wide.
        model::drawScreenCells(glyphs, patterns, map, 1, 1, model::PixelTarget{pixels.data(), 8});
        EXPECT_EQ(std::vector<std::uint32_t>(pixels.begin(), pixels.begin() + 8), c.expected);
    }
}

// Compares a whole 2 x 2 map with its border pixel by pixel, then draws one of its cells alone and
// expects the same picture.
TEST(ColourPicture, CellsTakeTheirOwnColourBytesAndTheBorderFramesThem) {
    model::GlyphBytes glyphs{};
    // The left four pixels of each row are set and the right four clear, so every cell shows both
    // its own colour and the background.
    for (int r = 0; r < model::glyphRows; ++r) model::glyphRow(glyphs, 1, r) = 0xF0;
    model::ScreenMap map;
    model::resizeMap(map, 2, 2);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            model::setMapCell(map, x, y, 1);
            // The cells get the colours 2, 3, 4 and 5. Cell (1, 0) has 3 and cell (0, 1) has 4, so
            // exchanged columns and rows would show.
            model::setMapColour(map, x, y, static_cast<std::uint8_t>(2 + x + 2 * y));
        }
    }
    const model::ScreenColours screen = screenOf({0, 0, 0, 0}, 0, 0);
    const model::ScreenPatterns patterns(ScreenMode::C64Hires, screen,
                                         model::paletteWords(ScreenMode::C64Hires, sameWord), plainInk, plainPaper);
    // A width that is not a multiple of 8, so that cells placed on the buffer's own 8-pixel steps
    // would not match.
    constexpr int frame = 3;
    constexpr int side = 16 + 2 * frame;
    std::vector<std::uint32_t> pixels(side * side, 0x99);
    const model::PixelTarget whole{pixels.data(), side};
    // The border takes the size of the picture inside it and the frame's width, and draws into the
    // whole 22 x 22 buffer.
    model::drawBorderFrame(patterns, 16, 16, frame, whole);
    // The cells' target starts at pixel (3, 3), index 3 * 22 + 3 = 69, but keeps the whole
    // buffer's step of 22 words between rows; with a step of 16 the rows would slant.
    model::drawScreenCells(glyphs, patterns, map, 2, 2,
                           model::PixelTarget{pixels.data() + frame * side + frame, static_cast<std::size_t>(side)});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int cx = x - frame;
            const int cy = y - frame;
            std::uint32_t expected = c64(14);
            if (cx >= 0 && cx < 16 && cy >= 0 && cy < 16) {
                // For buffer pixel (12, 14), cx is 9 and cy is 11: that is cell (1, 1), and 9 % 8
                // = 1 lies in the set half, so colour 2 + 1 + 2 = 5 is expected.
                expected = (cx % 8) < 4 ? c64(2 + cx / 8 + 2 * (cy / 8)) : c64(0);
            }
            // A fatal check ends the test at the first wrong pixel, which keeps one misplaced
            // picture from printing up to 484 failures.
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * side + x)], expected) << x << "," << y;
        }
    }
    // One cell drawn alone gives the same pixels as in the whole.
    std::vector<std::uint32_t> cell(64, 0x99);
    // The single cell goes to the top left of its target, whatever its position in the map.
    model::drawScreenCell(glyphs, patterns, map, 1, 1, model::PixelTarget{cell.data(), 8});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // In the whole picture cell (1, 1) begins at pixel (11, 11), the frame of 3 plus one
            // cell of 8.
            EXPECT_EQ(cell[static_cast<std::size_t>(y * 8 + x)],
                      pixels[static_cast<std::size_t>((frame + 8 + y) * side + frame + 8 + x)]);
        }
    }
}

// Runs each edit twice on the same data: the first run must report exactly the expected change,
// the second must report nothing because the values are already there.
TEST(ColourEdits, ReportAChangeOnlyWhereAValueChanged) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which lets them convert to this pointer; a case that
        // needs a local value cannot use a capture.
        model::Changed (*edit)(model::CharacterSet&, model::ScreenMap&);
        model::Changed expected;
    };
    // The cells a painting wrote are listed, each once.
    const int cell = model::mapCellIndex(3, 4);
    // The lambda is called on the spot so that the union of the two changes can be built in steps
    // and still be const.
    const auto both = [cell] {
        model::Changed changed = model::mapCellChanged(cell);
        return changed |= model::cellColourChanged(cell);
    }();
    // Column 40 and row 24 are the first ones outside the starting map's visible part of 40 x 24
    // cells, so edits there must report nothing even on the first run.
    const Case cases[] = {
        {"colour of a cell", [](auto&, auto& map) { return model::paintMapColour(map, 3, 4, 7); },
         model::cellColourChanged(cell)},
        {"cell outside the visible part", [](auto&, auto& map) { return model::paintMapColour(map, 40, 4, 7); },
         model::nothing()},
        {"code and colour", [](auto&, auto& map) { return model::paintMapCellAndColour(map, 3, 4, 200, 7); }, both},
        {"code and colour below the visible part",
         [](auto&, auto& map) { return model::paintMapCellAndColour(map, 3, 24, 200, 7); }, model::nothing()},
        {"fill", [](auto&, auto& map) { return model::fillMapColour(map, 9); }, model::cellColoursChanged()},
        {"mode", [](auto&, auto& map) { return model::setScreenMode(map, ScreenMode::ZxAttributes); },
         model::screenChanged()},
        {"border", [](auto&, auto& map) { return model::setScreenColour(map, ScreenColour::Border, 6); },
         model::screenChanged()},
        {"glyph colour", [](auto& set, auto&) { return model::setGlyphColour(set, 65, 3); },
         model::glyphColoursChanged()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set and map for each case keep an earlier edit from making a later one a
        // repetition, which would report nothing.
        model::CharacterSet set;
        model::ScreenMap map = model::startingMap();
        EXPECT_TRUE(c.edit(set, map) == c.expected);
        EXPECT_TRUE(c.edit(set, map) == model::nothing());
    }
}

TEST(ColourEdits, WriteWhatTheyName) {
    model::CharacterSet set;
    model::ScreenMap map = model::startingMap();
    model::fillMapColour(map, 9);
    // Cell (39, 23) is the last one the fill may reach; the next column and the next row must
    // still read 0.
    EXPECT_EQ(model::mapColour(map, 39, 23), 9);
    EXPECT_EQ(model::mapColour(map, 40, 23), 0);
    EXPECT_EQ(model::mapColour(map, 39, 24), 0);
    model::paintMapCellAndColour(map, 5, 6, 200, 3);
    EXPECT_EQ(model::mapCell(map, 5, 6), 200);
    EXPECT_EQ(model::mapColour(map, 5, 6), 3);
    // A colour that a glyph carries is told apart from none, colour 0 too.
    EXPECT_TRUE(model::setGlyphColour(set, 66, 0) == model::glyphColoursChanged());
    EXPECT_TRUE(set.glyphColoured.test(66));
    EXPECT_TRUE(model::clearGlyphColour(set, 66) == model::glyphColoursChanged());
    EXPECT_FALSE(set.glyphColoured.test(66));
    EXPECT_TRUE(model::clearGlyphColour(set, 66) == model::nothing());
    model::setScreenColour(map, ScreenColour::Background2, 4);
    EXPECT_EQ(map.screen.backgrounds[2], 4);
}

TEST(ColourChanges, AreKindsThatRedrawWhatShowsThem) {
    // Cell colours redraw the map alone, while the mode and the screen colours can alter every
    // view. Glyph colours by themselves map to no redraw kind.
    EXPECT_EQ(model::kindOf(model::cellColoursChanged()), model::ChangeKind::Map);
    EXPECT_EQ(model::kindOf(model::screenChanged()), model::ChangeKind::Everything);
    EXPECT_EQ(model::kindOf(model::glyphColoursChanged()), model::ChangeKind::Nothing);
    const model::Changed some = model::oneGlyph(3);
    model::Changed more = some;
    more |= model::glyphColoursChanged();
    // Since glyph colours add nothing to the kind, equality has to look at their flag too;
    // otherwise a change that includes them would compare equal to one that does not.
    EXPECT_FALSE(some == more);
    EXPECT_TRUE(more.glyphColours);
}

// The cases write to the members directly, past the edit functions that report changes, and the
// check must name what the noted change does not cover. An empty text means that the write was
// covered.
TEST(UnreportedWrite, NamesColourWritesThatWereNotNoted) {
    struct Case {
        const char* name;
        void (*write)(model::CharacterSet&, model::ScreenMap&);
        model::Changed noted;
        const char* expected;
    };
    // Neighbouring kinds must not cover each other: noting glyph 66 does not cover its colour,
    // noting map cells does not cover cell colours, and noting cell colours does not cover the
    // mode.
    const Case cases[] = {
        {"glyph colour", [](auto& set, auto&) { set.glyphColours[65] = 1; }, {}, "the colour of glyph 65"},
        {"glyph coloured", [](auto& set, auto&) { set.glyphColoured.set(66); }, model::oneGlyph(66),
         "the colour of glyph 66"},
        {"glyph colour noted", [](auto& set, auto&) { set.glyphColours[65] = 1; }, model::glyphColoursChanged(), ""},
        {"cell colour", [](auto&, auto& map) { map.colours[81] = 2; }, model::mapCellsChanged(),
         "the colour of map cell 81"},
        {"cell colour noted", [](auto&, auto& map) { map.colours[81] = 2; }, model::cellColoursChanged(), ""},
        {"mode", [](auto&, auto& map) { map.mode = ScreenMode::C64Hires; }, model::cellColoursChanged(), "the screen"},
        {"screen colour", [](auto&, auto& map) { map.screen.multicolour2 = 3; }, {}, "the screen"},
        {"screen noted", [](auto&, auto& map) { map.screen.border = 3; }, model::screenChanged(), ""},
    };
    for (const Case& c : cases) {
        model::CharacterSet set;
        model::ScreenMap map = model::startingMap();
        // The watch has to be set up before the write, because the check compares the data after
        // the write with what the watch was given.
        const model::WriteWatch watch{set, map.cells, map.colours, map.mode, map.screen};
        c.write(set, map);
        EXPECT_EQ(model::unreportedWrite(watch, c.noted, set, map), c.expected) << c.name;
    }
}

}  // namespace
