// Sheets of glyphs as other programs draw them: scaled, with gaps between
// the cells and a margin around them, read back to the glyphs drawn; the
// grid said with --cell and --scale where the picture does not tell it.
#include <gtest/gtest.h>

#include "formats/png_sheet.h"
#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

constexpr std::uint32_t ink = 0xFFFFFF;
constexpr std::uint32_t paper = 0x000000;

// Filled in with braces in this order: {16, 2} is 16 columns at scale 2. What is left out keeps
// its default, so gaps and margins have the paper's colour unless a frame is given.
struct SheetDrawing {
    std::uint32_t columns = 16;
    std::uint32_t scale = 1;
    std::uint32_t gap = 0;
    std::uint32_t margin = 0;
    std::uint32_t frame = paper;  // the colour of the gaps and margins
};

// The glyphs drawn in cells of 8 * scale picture pixels with the gap
// between them and the margin around them.
Bytes drawnSheet(const Bytes& glyphs, const SheetDrawing& d) {
    const std::uint32_t count = static_cast<std::uint32_t>(glyphs.size() / 8);
    // Rounded up, so a last row that is not full gets its place too. At least one glyph is needed,
    // because rows - 1 below is unsigned.
    const std::uint32_t rows = (count + d.columns - 1) / d.columns;
    const std::uint32_t cell = 8 * d.scale;
    // There is one gap fewer than there are columns: 16 columns at scale 1 with gap 1 and margin 1
    // give 2 + 128 + 15 = 145 pixels.
    const std::uint32_t width = 2 * d.margin + d.columns * cell + (d.columns - 1) * d.gap;
    const std::uint32_t height = 2 * d.margin + rows * cell + (rows - 1) * d.gap;
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, d.frame);
    // Runs over every place of the grid, not just the glyphs, so that places behind the last glyph
    // turn to paper and do not keep the frame's colour.
    for (std::uint32_t glyph = 0; glyph < rows * d.columns; ++glyph) {
        // Glyph 17 of a sheet with 16 columns, scale 2, gap 2 and margin 2 stands in column 1 of
        // row 1, so left and top are both 2 + 1 * (16 + 2) = 20.
        const std::uint32_t left = d.margin + glyph % d.columns * (cell + d.gap);
        const std::uint32_t top = d.margin + glyph / d.columns * (cell + d.gap);
        for (std::uint32_t y = 0; y < cell; ++y) {
            for (std::uint32_t x = 0; x < cell; ++x) {
                // The count is tested first, so an empty place never reads past the glyphs.
                // Dividing by the scale repeats each glyph pixel across and down; bit 0x80 is the
                // leftmost one.
                const bool set = glyph < count && (glyphs[glyph * 8 + y / d.scale] & (0x80 >> (x / d.scale))) != 0;
                pixels[std::size_t{top + y} * width + left + x] = set ? ink : paper;
            }
        }
    }
    return fixtures::rgbPng(width, height, pixels);
}

// The instantiation takes what as the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct GridCase {
    std::string what;
    std::size_t glyphs;
    SheetDrawing drawing;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.what; }

class FoundGrid : public testing::TestWithParam<GridCase> {};

TEST_P(FoundGrid, GivesTheGlyphsDrawn) {
    const Bytes glyphs = fixtures::patternGlyphs(GetParam().glyphs);
    const formats::Outcome<GlyphsRead> read = readPngSheet(drawnSheet(glyphs, GetParam().drawing));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    const Bytes& back = read.value().glyphs;
    // The reader may give more glyphs than were drawn, so only the front is compared; this check
    // keeps that range inside the vector.
    ASSERT_GE(back.size(), glyphs.size());
    EXPECT_EQ(Bytes(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(glyphs.size())), glyphs);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoundGrid,
                         testing::Values(GridCase{"scale_2", 256, {16, 2}}, GridCase{"scale_3", 256, {16, 3}},
                                         GridCase{"scale_5_of_a_row", 10, {10, 5}},
                                         GridCase{"grey_grid_lines", 256, {16, 1, 1, 1, 0x808080}},
                                         GridCase{"paper_gaps", 256, {16, 1, 2, 0}},
                                         GridCase{"grey_margin_alone", 64, {16, 1, 0, 3, 0x808080}},
                                         GridCase{"scaled_with_gaps", 64, {16, 2, 2, 2, 0x808080}}),
                         [](const testing::TestParamInfo<GridCase>& info) { return info.param.what; });

// A plain TEST that shares just the suite name with the fixture: the cases with parameters run as
// Cases/FoundGrid, so the two do not mix. The reader gets no settings and has to find each scale
// from the picture.
TEST(FoundGrid, TheWriterScaledSheetsReadBack) {
    const Bytes glyphs = fixtures::patternGlyphs(256);
    for (int scale : {1, 2, 4, 8}) {
        ExportInput input;
        input.glyphs = glyphs;
        input.scale = scale;
        const formats::Outcome<GlyphsRead> read = readPngSheet(writePngSheet(input).value());
        ASSERT_TRUE(read.ok()) << scale;
        EXPECT_EQ(read.value().glyphs, glyphs) << "scale " << scale;
    }
}

ReadSettings settingsOf(const std::vector<std::pair<std::string, std::string>>& values) { return ReadSettings{values}; }

struct HintCase {
    std::string what;
    SheetDrawing drawing;
    std::vector<std::pair<std::string, std::string>> settings;
};

void PrintTo(const HintCase& c, std::ostream* out) { *out << c.what; }

class HintedGrid : public testing::TestWithParam<HintCase> {};

TEST_P(HintedGrid, GivesTheGlyphsDrawn) {
    // 32 glyphs fill two rows of 16, which leaves no empty place, so the result can be compared
    // whole.
    const Bytes glyphs = fixtures::patternGlyphs(32);
    const formats::Outcome<GlyphsRead> read =
        readPngSheetWith(drawnSheet(glyphs, GetParam().drawing), settingsOf(GetParam().settings));
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs, glyphs);
}

// The cell setting counts a glyph together with its gap: 8 + 1 gives 9x9, and 8 * 2 + 4 gives
// 20x20. In that last case the picture is 16 * 16 + 15 * 4 = 316 pixels wide and not 320, since no
// gap follows the last column.
INSTANTIATE_TEST_SUITE_P(Cases, HintedGrid,
                         testing::Values(HintCase{"scale", {16, 2}, {{"scale", "2"}}},
                                         HintCase{"cell_of_a_scale", {16, 2}, {{"cell", "16x16"}}},
                                         HintCase{"cell_with_gap", {16, 1, 1, 1}, {{"cell", "9x9"}}},
                                         HintCase{
                                             "cell_and_scale", {16, 2, 4, 0}, {{"cell", "20x20"}, {"scale", "2"}}}),
                         [](const testing::TestParamInfo<HintCase>& info) { return info.param.what; });

struct HintProblem {
    std::string what;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string error;
};

void PrintTo(const HintProblem& c, std::ostream* out) { *out << c.what; }

class HintRefused : public testing::TestWithParam<HintProblem> {};

TEST_P(HintRefused, NamesTheOptionOrTheSize) {
    // 128 x 16 pixels: two rows of sixteen 8 x 8 cells.
    const Bytes sheet = drawnSheet(fixtures::patternGlyphs(32), {});
    const formats::Outcome<GlyphsRead> read = readPngSheetWith(sheet, settingsOf(GetParam().settings));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.problem().text, GetParam().error);
}

// At scale 3 a cell is 8 * 3 = 24 pixels, and 128 is no multiple of that. A 12x12 cell cannot hold
// a glyph of 8 * 2 = 16 pixels. A 24x24 cell fits the width of 128 but not the height of 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintRefused,
    testing::Values(HintProblem{"scale_not_a_divisor",
                                {{"scale", "3"}},
                                "The picture is 128 x 16 pixels, not a whole number of cells of 24 x 24 at --scale 3."},
                    HintProblem{"bad_scale", {{"scale", "0"}}, "--scale 0 is not a scale from 1 to 64."},
                    HintProblem{
                        "bad_cell", {{"cell", "8"}}, "--cell 8 is not a cell size WxH of 8 to 4096 pixels a side."},
                    HintProblem{"cell_below_the_scale",
                                {{"cell", "12x12"}, {"scale", "2"}},
                                "--cell 12x12 is smaller than a glyph of 16 x 16 picture pixels."},
                    HintProblem{"cell_over_the_picture",
                                {{"cell", "24x24"}},
                                "The picture is 128 x 16 pixels, smaller than one cell of --cell 24x24."}),
    [](const testing::TestParamInfo<HintProblem>& info) { return info.param.what; });

}  // namespace
