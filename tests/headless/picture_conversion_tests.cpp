// Pictures made into characters: every mode gives a picture that fits it
// back pixel for pixel, colours match across palettes, cells are stored
// once, merged to fit, matched to a kept set, and clashes are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "model/builtin_sets.h"
#include "model/colour_picture.h"
#include "model/picture_conversion.h"

namespace {

using model::ScreenMode;

// A small fixed sequence, so that the pictures are the same on every run.
struct Numbers {
    // Each picture function makes its own Numbers and so starts from this same value. Two calls of
    // hiresPicture with different palettes therefore give the same shapes and ink numbers, which
    // the palette test relies on.
    std::uint32_t state = 12345;
    std::uint32_t next(std::uint32_t below) {
        // The arithmetic is unsigned, so overflow wraps modulo 2 to the 32nd and gives the same
        // sequence on every platform.
        state = state * 1103515245u + 12345u;
        // Only the upper 16 bits are used, so a result is at most 65535 and below may be at most
        // 65536 if all values are to be reachable. It must not be 0.
        return (state >> 16) % below;
    }
};

using CellPainter = std::function<std::uint32_t(int cell, int x, int y)>;

// Calls paint once per pixel, row by row across the whole picture, so one cell's pixels do not
// come in one run. A painter must depend on its arguments alone; random choices are drawn per cell
// beforehand.
model::Picture pictureOf(int columns, int rows, const CellPainter& paint) {
    model::Picture picture{columns * 8, rows * 8, {}};
    for (int y = 0; y < picture.height; ++y) {
        // With 40 columns, pixel (17, 9) is passed on as cell 1 * 40 + 2 = 42, x 1, y 1.
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(paint(y / 8 * columns + x / 8, x % 8, y % 8));
    }
    return picture;
}

// Takes four numbers per shape from the caller's sequence, which then goes on from there for the
// cells.
std::vector<std::uint64_t> shapes(Numbers& numbers, int count) {
    std::vector<std::uint64_t> made;
    for (int i = 0; i < count; ++i) {
        std::uint64_t shape = 0;
        // A 64-bit shape is put together from four 16-bit draws, as next cannot give more than 16
        // bits at once.
        for (int b = 0; b < 4; ++b) shape = (shape << 16) | numbers.next(65536);
        made.push_back(shape);
    }
    return made;
}

// Bit 63 is the top left pixel and each row takes eight bits: x 1, y 2 reads bit 63 - 17 = 46.
bool shapeBit(std::uint64_t shape, int x, int y) { return (shape >> (63 - (y * 8 + x))) & 1; }

std::uint32_t c64(int n) { return model::c64Palette[static_cast<std::size_t>(n)]; }

// Per cell a shape of the pool and colours the mode allows.
model::Picture plainPicture() {
    Numbers numbers;
    const std::vector<std::uint64_t> pool = shapes(numbers, 60);
    std::vector<int> cellShape;
    // A thousand cells share at most 60 shapes, well within 256 codes, so the conversion has no
    // need to merge any.
    for (int i = 0; i < 40 * 25; ++i) cellShape.push_back(static_cast<int>(numbers.next(60)));
    return pictureOf(40, 25, [&](int cell, int x, int y) {
        // Ink on every other row only, so that paper is the more common.
        const bool ink =
            y % 2 == 0 && shapeBit(pool[static_cast<std::size_t>(cellShape[static_cast<std::size_t>(cell)])], x, y);
        // The applying test expects these two values back as the set's ink and paper.
        return ink ? 0x123456u : 0xFEDCBAu;
    });
}

model::Picture hiresPicture(const std::array<std::uint32_t, 16>& palette) {
    Numbers numbers;
    const std::vector<std::uint64_t> pool = shapes(numbers, 80);
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 40 * 25; ++i) {
        int ink = static_cast<int>(numbers.next(16));
        // Ink 6 would be the paper's own colour and leave the cell blank, so colour 1 stands in.
        if (ink == 6) ink = 1;
        cells.push_back({static_cast<int>(numbers.next(80)), ink});
    }
    return pictureOf(40, 25, [&](int cell, int x, int y) {
        const auto [shape, ink] = cells[static_cast<std::size_t>(cell)];
        // Colour 6 is the paper of all cells, which gives the conversion one shared background to
        // find; the tests expect it in backgrounds[0].
        return palette[shapeBit(pool[static_cast<std::size_t>(shape)], x, y) ? static_cast<std::size_t>(ink) : 6];
    });
}

// Cells of bit pairs in the background 0, multicolours 11 and 12 and an ink
// of 0-7, and a few hires cells among them.
model::Picture multicolourPicture() {
    Numbers numbers;
    const std::vector<std::uint64_t> pool = shapes(numbers, 90);
    std::vector<std::pair<int, int>> cells;
    // The ink is 1 + 0..6, so 1 to 7 and never the background 0. Values in braces are evaluated
    // left to right, so the shape is drawn before the ink with any compiler.
    for (int i = 0; i < 40 * 25; ++i)
        cells.push_back({static_cast<int>(numbers.next(90)), 1 + static_cast<int>(numbers.next(7))});
    const std::array<int, 3> shared{0, 11, 12};
    return pictureOf(40, 25, [&](int cell, int x, int y) {
        const auto [shape, ink] = cells[static_cast<std::size_t>(cell)];
        const std::uint64_t bits = pool[static_cast<std::size_t>(shape)];
        // Cells 0, 13, 26 and so on use single pixels in two colours. They make 77 cells, so even
        // with 90 bit pair shapes the glyphs stay below 256.
        if (cell % 13 == 0) return c64(shapeBit(bits, x, y) ? ink : 0);
        // Both pixels of a pair read the same two bits, the left one counting 2 and the right one
        // 1. Pixels 4 and 5 both look at bits 4 and 5 and so get one colour.
        const int value = (shapeBit(bits, x & ~1, y) ? 2 : 0) | (shapeBit(bits, x | 1, y) ? 1 : 0);
        // Values 0, 1 and 2 give the shared colours 0, 11 and 12; value 3 gives the cell's ink.
        return c64(value == 3 ? ink : shared[static_cast<std::size_t>(value)]);
    });
}

model::Picture extendedBackgroundPicture() {
    Numbers numbers;
    // The pool is kept to 30 shapes because this mode has only 64 codes.
    const std::vector<std::uint64_t> pool = shapes(numbers, 30);
    // No colour is in both lists, so paper and ink differ in each cell.
    const std::array<int, 4> backgrounds{0, 2, 5, 6};
    const std::array<int, 4> inks{1, 7, 13, 14};
    std::vector<std::array<int, 3>> cells;
    for (int i = 0; i < 40 * 25; ++i) {
        cells.push_back({static_cast<int>(numbers.next(30)), backgrounds[numbers.next(4)], inks[numbers.next(4)]});
    }
    return pictureOf(40, 25, [&](int cell, int x, int y) {
        const auto [shape, paper, ink] = cells[static_cast<std::size_t>(cell)];
        return c64(shapeBit(pool[static_cast<std::size_t>(shape)], x, y) ? ink : paper);
    });
}

model::Picture zxPicture() {
    Numbers numbers;
    const std::vector<std::uint64_t> pool = shapes(numbers, 60);
    std::vector<std::array<int, 4>> cells;
    for (int i = 0; i < 32 * 24; ++i) {
        const int paper = static_cast<int>(numbers.next(8));
        // Adding 1 to 7 modulo 8 gives an ink that is never the paper: paper 5 with a draw of 3
        // gives 9 % 8 = 1. The last value sets brightness for the whole cell, paper and ink alike.
        cells.push_back({static_cast<int>(numbers.next(60)), paper, (paper + 1 + static_cast<int>(numbers.next(7))) % 8,
                         static_cast<int>(numbers.next(2))});
    }
    return pictureOf(32, 24, [&](int cell, int x, int y) {
        const auto [shape, paper, ink, bright] = cells[static_cast<std::size_t>(cell)];
        const int shown = shapeBit(pool[static_cast<std::size_t>(shape)], x, y) ? ink : paper;
        return model::colourOf(ScreenMode::ZxAttributes, shown, bright != 0);
    });
}

// The result as the screen draws it, the way render and the map window do.
std::vector<std::uint32_t> drawn(const model::Conversion& conversion) {
    const model::ScreenMap& map = conversion.map;
    // The palette function hands each colour back as it is, so the drawn words are plain 0xRRGGBB
    // and can be compared with the picture's pixels directly.
    const model::PaletteWords words = model::paletteWords(map.mode, [](std::uint32_t rrggbb) { return rrggbb; });
    const model::ScreenPatterns patterns(map.mode, map.screen, words, model::rrggbbOf(conversion.ink),
                                         model::rrggbbOf(conversion.paper));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(map.columns * 8 * map.rows * 8));
    // The last argument pairs the buffer with its row length in pixels, which must match the width
    // used to size it above.
    model::drawScreenCells(conversion.glyphs, patterns, map, map.columns, map.rows,
                           {pixels.data(), static_cast<std::size_t>(map.columns * 8)});
    return pixels;
}

// Counts over the length of a, so b has to be at least as long.
std::int64_t pixelsApart(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::int64_t apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) apart += a[i] != b[i];
    return apart;
}

// Converts without keeping the set. No mode means that the conversion chooses one, and the
// defaults offer all 256 codes.
model::Conversion converted(const model::Picture& picture, std::optional<ScreenMode> mode, int at = 0, int max = 256,
                            const model::CharacterSet& set = {}) {
    return model::convertPicture(picture, {mode, at, max, false}, set);
}

struct ModeCase {
    const char* name;
    ScreenMode mode;
    std::function<model::Picture()> make;
};

// The table holds functions, not pictures, so a picture is built only when a test calls make.
const ModeCase modeCases[] = {
    {"plain", ScreenMode::Plain, plainPicture},
    {"hires", ScreenMode::C64Hires, [] { return hiresPicture(model::c64Palette); }},
    {"multicolour", ScreenMode::C64Multicolour, multicolourPicture},
    {"extended background", ScreenMode::C64ExtendedBackground, extendedBackgroundPicture},
    {"zx", ScreenMode::ZxAttributes, zxPicture},
};

TEST(PictureConversion, APictureThatFitsItsModeComesBackPixelForPixel) {
    for (const ModeCase& c : modeCases) {
        SCOPED_TRACE(c.name);
        const model::Picture picture = c.make();
        // Each picture is converted twice, once with its mode named and once with none, and the
        // automatic choice has to arrive at the same mode.
        for (const std::optional<ScreenMode> asked : {std::optional<ScreenMode>(c.mode), std::optional<ScreenMode>()}) {
            const model::Conversion conversion = converted(picture, asked);
            EXPECT_EQ(conversion.map.mode, c.mode);
            EXPECT_TRUE(conversion.lossless);
            EXPECT_TRUE(conversion.clashes.empty());
            EXPECT_EQ(conversion.cellsChanged, 0);
            EXPECT_EQ(conversion.map.columns * 8, picture.width);
            EXPECT_EQ(conversion.map.rows * 8, picture.height);
            EXPECT_EQ(pixelsApart(drawn(conversion), picture.pixels), 0);
        }
    }
}

TEST(PictureConversion, APictureInAnotherC64PaletteMapsToTheSameColours) {
    // The same sixteen colours as another emulator draws them.
    constexpr std::array<std::uint32_t, 16> other = {0x000000, 0xFFFFFF, 0x813338, 0x75CEC8, 0x8E3C97, 0x56AC4D,
                                                     0x2E2C9B, 0xEDF171, 0x8E5029, 0x553800, 0xC46C71, 0x4A4A4A,
                                                     0x7B7B7B, 0xA9FF9F, 0x706DEB, 0xB2B2B2};
    const model::Conversion conversion = converted(hiresPicture(other), ScreenMode::C64Hires);
    EXPECT_TRUE(conversion.lossless);
    EXPECT_EQ(conversion.map.screen.backgrounds[0], 6);
    // The picture went in with the other palette but is compared with its twin in the program's
    // own, so each colour must have been matched to its number rather than kept as it was.
    EXPECT_EQ(pixelsApart(drawn(conversion), hiresPicture(model::c64Palette).pixels), 0);
}

TEST(PictureConversion, IdenticalCellsShareOneGlyph) {
    // Multicolour cells alike as bit pairs share a glyph whatever their ink.
    const model::Picture picture = pictureOf(8, 4, [](int cell, int x, int) {
        // Each cell runs through all four values, shifted by its number: cell 0 has pairs 0 1 2 3
        // and cell 5 has 1 2 3 0. Only cell % 4 matters to the bits, so 32 cells with seven inks
        // make four glyphs.
        const int value = (x / 2 + cell) % 4;
        const std::array<int, 4> colours{0, 11, 12, 1 + cell % 7};
        return c64(colours[static_cast<std::size_t>(value)]);
    });
    const model::Conversion conversion = converted(picture, ScreenMode::C64Multicolour);
    EXPECT_TRUE(conversion.lossless);
    EXPECT_EQ(conversion.glyphsWritten, 4);
    EXPECT_EQ(conversion.glyphsUsed, 4);
    EXPECT_EQ(pixelsApart(drawn(conversion), picture.pixels), 0);
}

TEST(PictureConversion, GlyphsFillCodesFromAtAndLeaveTheOthers) {
    model::CharacterSet set;
    set.glyphs.fill(0xAA);
    const model::Picture picture = hiresPicture(model::c64Palette);
    // From code 100 only 156 codes remain, so the 256 is a limit and not a demand. The picture's
    // 80 shapes still fit.
    const model::Conversion conversion = converted(picture, ScreenMode::C64Hires, 100, 256, set);
    ASSERT_TRUE(conversion.lossless);
    std::set<int> codes;
    for (int x = 0; x < conversion.map.columns; ++x) {
        for (int y = 0; y < conversion.map.rows; ++y) codes.insert(model::mapCell(conversion.map, x, y));
    }
    EXPECT_EQ(*codes.begin(), 100);
    // The set is sorted, so its ends are the lowest and highest code in use. Together with the
    // size check below, this shows that the codes run on without a gap.
    EXPECT_EQ(*codes.rbegin(), 100 + conversion.glyphsWritten - 1);
    EXPECT_EQ(static_cast<int>(codes.size()), conversion.glyphsWritten);
    for (int code = 0; code < model::glyphCount; ++code) {
        if (code >= 100 && code < 100 + conversion.glyphsWritten) continue;
        for (int r = 0; r < 8; ++r) ASSERT_EQ(model::glyphRow(conversion.glyphs, code, r), 0xAA) << code;
    }
}

TEST(PictureConversion, TooManyCellsAreMergedAndTheLossCounted) {
    struct Case {
        const char* name;
        ScreenMode mode;
        model::Picture picture;
        int at;
        int max;
        int written;
    };
    // Each picture has more shapes than the codes allow. In the second case the start is the
    // limit: from 250 only codes 250 to 255 are left, which makes 6.
    const Case cases[] = {
        {"max 20", ScreenMode::C64Hires, hiresPicture(model::c64Palette), 0, 20, 20},
        {"codes end at 255", ScreenMode::C64Hires, hiresPicture(model::c64Palette), 250, 256, 6},
        {"extended background holds 64", ScreenMode::C64ExtendedBackground, hiresPicture(model::c64Palette), 0, 256,
         64},
        {"multicolour", ScreenMode::C64Multicolour, multicolourPicture(), 0, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const model::Conversion conversion = converted(c.picture, c.mode, c.at, c.max);
        EXPECT_EQ(conversion.glyphsWritten, c.written);
        EXPECT_FALSE(conversion.lossless);
        const std::vector<std::uint32_t> pixels = drawn(conversion);
        EXPECT_GT(conversion.pixelsChanged, 0);
        // The reported loss must equal the loss counted on the drawn result, not just be above
        // zero.
        EXPECT_EQ(conversion.pixelsChanged, pixelsApart(pixels, c.picture.pixels));
        int cells = 0;
        for (int i = 0; i < conversion.map.columns * conversion.map.rows; ++i) {
            // The remainder is taken before the multiplication: with 40 columns, cell 41 starts at
            // pixel (8, 8).
            const int x = i % conversion.map.columns * 8;
            const int y = i / conversion.map.columns * 8;
            bool differs = false;
            for (int p = 0; p < 64; ++p) {
                // p walks the 64 pixels of the cell, p / 8 being the row and p % 8 the column
                // within it.
                const std::size_t at = static_cast<std::size_t>((y + p / 8) * c.picture.width + x + p % 8);
                differs = differs || pixels[at] != c.picture.pixels[at];
            }
            cells += differs;
        }
        EXPECT_EQ(conversion.cellsChanged, cells);
    }
}

TEST(PictureConversion, TheRarerOfTheTwoMostAlikeGlyphsTakesTheOthersShape) {
    // Shape 0 in 20 cells, shape 1 (one pixel apart) in 3, shape 2 far off
    // in 9: with two glyphs shape 1's cells take shape 0.
    const std::array<std::uint64_t, 3> pool{0xFF00FF00FF00FF00ull, 0xFF00FF00FF00FF01ull, 0x0F0F0F0F0F0F0F0Full};
    const model::Picture picture = pictureOf(8, 4, [&](int cell, int x, int y) {
        // Cells 0-19 get shape 0, cells 20-22 shape 1 and cells 23-31 shape 2. Shapes 0 and 1
        // differ only in the lowest bit, the bottom right pixel.
        const std::size_t shape = cell < 20 ? 0 : cell < 23 ? 1 : 2;
        return c64(shapeBit(pool[shape], x, y) ? 1 : 0);
    });
    const model::Conversion conversion = converted(picture, ScreenMode::C64Hires, 0, 2);
    EXPECT_EQ(conversion.glyphsWritten, 2);
    EXPECT_EQ(conversion.cellsChanged, 3);
    EXPECT_EQ(conversion.pixelsChanged, 3);
    // Cell (4, 2) is number 2 * 8 + 4 = 20, the first one of shape 1, so it must now show the code
    // of cell 0. Three such cells, one pixel off each, give the counts above.
    EXPECT_EQ(model::mapCell(conversion.map, 4, 2), model::mapCell(conversion.map, 0, 0));
}

TEST(PictureConversion, AKeptSetGivesEachCellItsBestGlyphInverseOnesToo) {
    model::CharacterSet set;
    model::loadBuiltInSet(set, model::BuiltIn::C64Caps);
    // Letters, codes 1-26, and every fourth cell an inverse one of 129-154,
    // white on blue.
    const model::Picture picture = pictureOf(20, 4, [&](int cell, int x, int y) {
        // Cell 1 takes the inverse branch and gets 129 + 1 = 130, the code expected of it below;
        // cell 2 gets the letter with code 3.
        const int code = cell % 4 == 1 ? 129 + cell % 26 : 1 + cell % 26;
        return c64((model::glyphRow(set.glyphs, code, y) & (0x80 >> x)) ? 1 : 6);
    });
    const model::Conversion conversion = model::convertPicture(picture, {ScreenMode::C64Hires, 0, 256, true}, set);
    // With the set kept, the conversion only picks codes: its glyphs equal those given, and none
    // counts as written.
    EXPECT_EQ(conversion.glyphs, set.glyphs);
    EXPECT_EQ(conversion.glyphsWritten, 0);
    EXPECT_EQ(conversion.pixelsChanged, 0);
    EXPECT_EQ(pixelsApart(drawn(conversion), picture.pixels), 0);
    EXPECT_EQ(model::mapCell(conversion.map, 1, 0), 130);
    // Only the codes asked for are candidates: without the inverse half the
    // inverse letters come out wrong.
    const model::Conversion upper = model::convertPicture(picture, {ScreenMode::C64Hires, 0, 128, true}, set);
    EXPECT_GT(upper.cellsChanged, 0);
}

TEST(PictureConversion, ClashesNameTheCellAndItsColoursAndTakeTheNearestLegal) {
    struct Case {
        const char* name;
        ScreenMode mode;
        std::function<std::uint32_t(int x)> pixel;
        // Gives the colour by column only, so each row of the clashing cell is alike. Column 0
        // also supplies the single colour of the other cells.
        std::vector<std::uint32_t> colours;
    };
    // Spectrum colours are listed with 8 added when bright, so bright 2 is expected as 10.
    const auto zx = [](int n, bool bright) { return model::colourOf(ScreenMode::ZxAttributes, n, bright); };
    const Case cases[] = {
        {"three in hires", ScreenMode::C64Hires, [](int x) { return c64(x < 5   ? 6
                                                                        : x < 7 ? 1
                                                                                : 2); }, {6, 1, 2}},
        {"normal and bright on a spectrum",
         ScreenMode::ZxAttributes,
         [&](int x) { return x < 5 ? zx(1, false) : zx(2, true); },
         {1, 10}},
        {"three in plain",
         ScreenMode::Plain,
         [](int x) { return x < 5   ? 0x000000u
                            : x < 7 ? 0xFFFFFFu
                                    : 0xFF0000u; },
         {0x000000, 0xFFFFFF, 0xFF0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cell (2, 1) clashes; the others are background.
        const model::Picture picture =
            pictureOf(4, 3, [&](int cell, int x, int) { return cell == 6 ? c.pixel(x) : c.pixel(0); });
        const model::Conversion conversion = converted(picture, c.mode);
        ASSERT_EQ(conversion.clashes.size(), 1u);
        EXPECT_EQ(conversion.clashes[0].column, 2);
        EXPECT_EQ(conversion.clashes[0].row, 1);
        EXPECT_EQ(conversion.clashes[0].colours, c.colours);
        EXPECT_FALSE(conversion.lossless);
        EXPECT_EQ(conversion.cellsChanged, 1);
        EXPECT_EQ(conversion.pixelsChanged, pixelsApart(drawn(conversion), picture.pixels));
        // In each case the first five columns share one colour, so at most the other three, of
        // eight pixels each, may change.
        EXPECT_LE(conversion.pixelsChanged, 8 * 3);
    }
}

TEST(PictureConversion, SizesThatConvertAndThoseRefused) {
    struct Case {
        int width;
        int height;
        const char* problem;
    };
    // A null problem means that the size converts. 656 is a multiple of 8, so that case is refused
    // for its 82 columns alone.
    const Case cases[] = {
        {320, 200, nullptr},
        {384, 272, nullptr},
        {648, 408, nullptr},
        {8, 8, nullptr},
        {321, 200, "The picture is 321 x 200 pixels; its sides must be multiples of 8"},
        {0, 0, "The picture is 0 x 0 pixels"},
        {656, 8, "The picture is 656 x 8 pixels; at most 648 x 408 (81 x 51 cells) convert."},
        {100000, 100000, "The picture is 100000 x 100000 pixels; at most"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = model::pictureSizeProblem(c.width, c.height);
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem) << c.width << " x " << c.height;
        } else {
            ASSERT_TRUE(problem);
            // Searching from position 0 only finds the text at the very start, so a case may give
            // just the beginning of the message.
            EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << *problem;
        }
    }
}

TEST(PictureConversion, AScreenshotIsCroppedToTheScreenInsideItsBorder) {
    const model::Picture inner = hiresPicture(model::c64Palette);
    // The shot is filled with colour 14 as its border, and the 320 x 200 screen is copied in at
    // (32, 35). As 35 is not a multiple of 8, a crop aligned to the shot's own cells would miss
    // the screen.
    model::Picture shot{384, 272, std::vector<std::uint32_t>(384 * 272, c64(14))};
    for (int y = 0; y < 200; ++y) {
        std::copy_n(&inner.pixels[static_cast<std::size_t>(y * 320)], 320,
                    &shot.pixels[static_cast<std::size_t>((y + 35) * 384 + 32)]);
    }
    const model::Conversion conversion = converted(shot, std::nullopt);
    EXPECT_EQ(conversion.map.columns, 40);
    EXPECT_EQ(conversion.map.rows, 25);
    EXPECT_TRUE(conversion.lossless);
    EXPECT_EQ(pixelsApart(drawn(conversion), inner.pixels), 0);
}

TEST(PictureConversion, APictureOfOneColourIsOneGlyphInEveryMode) {
    const model::Picture picture = pictureOf(5, 3, [](int, int, int) { return c64(5); });
    for (const ModeCase& c : modeCases) {
        SCOPED_TRACE(c.name);
        const model::Conversion conversion = converted(picture, c.mode);
        EXPECT_EQ(conversion.glyphsWritten, 1);
        EXPECT_TRUE(conversion.clashes.empty());
        // The Spectrum is left out here because the C64's colour 5 need not be among its colours;
        // one glyph and no clash are still required of it.
        if (c.mode != ScreenMode::ZxAttributes) {
            EXPECT_TRUE(conversion.lossless);
            EXPECT_EQ(pixelsApart(drawn(conversion), picture.pixels), 0);
        }
    }
}

TEST(PictureConversion, OptionsTheModeCannotTakeAreRefused) {
    // This mode's codes end at 63, so a start at 64 is refused and 63 is the last accepted. With
    // no mode named, a start at 200 passes.
    EXPECT_TRUE(model::conversionOptionsProblem({ScreenMode::C64ExtendedBackground, 64, 256, false}));
    EXPECT_FALSE(model::conversionOptionsProblem({ScreenMode::C64ExtendedBackground, 63, 256, false}));
    EXPECT_FALSE(model::conversionOptionsProblem({std::nullopt, 200, 256, false}));
    EXPECT_TRUE(model::conversionOptionsProblem({ScreenMode::C64Hires, 0, 0, false}));
}

TEST(PictureConversion, ApplyingPutsEverythingInAndSaysWhatChanged) {
    model::CharacterSet set;
    model::ScreenMap map = model::startingMap();
    map.screen.border = 3;
    // The border and this cell colour are set beforehand, to see what applying leaves alone.
    model::setMapColour(map, 0, 0, 9);
    const model::Conversion plain = converted(plainPicture(), ScreenMode::Plain);
    const model::Changed changed = model::applyConversion(plain, set, map);
    EXPECT_TRUE(changed.mapCells);
    EXPECT_TRUE(changed.mapSize);
    EXPECT_TRUE(changed.colours);
    // A plain conversion carries no cell colours, so the 9 must outlast it. The hires one further
    // down replaces it with its own.
    EXPECT_FALSE(changed.cellColours);
    EXPECT_EQ(static_cast<int>(changed.glyphs.count()), plain.glyphsWritten);
    EXPECT_EQ(model::rrggbbOf(set.ink), 0x123456u);
    EXPECT_EQ(model::rrggbbOf(set.paper), 0xFEDCBAu);
    EXPECT_EQ(model::mapColour(map, 0, 0), 9);
    const model::Conversion hires = converted(hiresPicture(model::c64Palette), ScreenMode::C64Hires);
    EXPECT_TRUE(model::applyConversion(hires, set, map).screen);
    EXPECT_EQ(map.mode, ScreenMode::C64Hires);
    // The conversion brings in its background but not a border, so the map's own stays.
    EXPECT_EQ(map.screen.border, 3);
    EXPECT_EQ(map.screen.backgrounds[0], 6);
    EXPECT_EQ(model::mapColour(map, 0, 0), model::mapColour(hires.map, 0, 0));
    // Applying the same conversion again finds everything in place already, and so must report no
    // change.
    EXPECT_EQ(model::kindOf(model::applyConversion(hires, set, map)), model::ChangeKind::Nothing);
}

}  // namespace
