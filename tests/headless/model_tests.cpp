/*
 * Checks the small functions that editing rests on by calling them directly, with no window or
 * program state: glyph transforms and their bit reversal, the cell under a coordinate, the points
 * of a line, and paintings with the changes they report. The transform tests that compare rows
 * pass them through one helper, which places them in a set and reads them back. The rest build
 * their own glyphs, maps or points, so no test depends on another having run. Expected values are
 * written out or follow from a rule such as an inverse, a cycle or a count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "editor/cell_geometry.h"
#include "model/glyph_transforms.h"
#include "model/line.h"
#include "model/screen_map.h"
#include "model/set_edits.h"

using model::BitReverseTable;
using model::GlyphTransform;

namespace {

const BitReverseTable& reverseTable() { return model::bitReverseTable(); }

using Rows = std::array<std::uint8_t, 8>;

// Puts the rows at glyph 9, bytes 72 to 79 of a set that is otherwise zero, and returns those same
// bytes after the transform. A row or bit wrongly taken from a neighbouring glyph would therefore
// come in as zero.
Rows transformed(Rows rows, GlyphTransform kind) {
    model::GlyphBytes glyphs{};
    std::copy(rows.begin(), rows.end(), glyphs.begin() + 8 * 9);
    model::transformGlyph(glyphs, 9, kind);
    Rows out;
    std::copy(glyphs.begin() + 8 * 9, glyphs.begin() + 8 * 10, out.begin());
    return out;
}

Rows sameRows(std::uint8_t b) { return Rows{b, b, b, b, b, b, b, b}; }

}  // namespace

// Bit 7 trades places with bit 0, bit 6 with bit 1 and so on: 18 is 00010010 and becomes 01001000,
// which is 72.
TEST(BitReverseTable, KnownEntries) {
    const BitReverseTable& table = reverseTable();
    const std::pair<int, int> cases[] = {{0, 0}, {1, 128}, {3, 192}, {15, 240}, {18, 72}, {170, 85}, {255, 255}};
    for (const auto& [value, reversed] : cases) EXPECT_EQ(table[value], reversed) << "entry " << value;
}

TEST(BitReverseTable, IsAnInvolutionAndKeepsPalindromes) {
    const BitReverseTable& table = reverseTable();
    for (int v = 0; v < 256; ++v) {
        // The bounds are asserted first because the entry is itself the next index; a value
        // outside 0 to 255 would read beyond the table.
        ASSERT_GE(table[v], 0);
        ASSERT_LE(table[v], 255);
        EXPECT_EQ(table[table[v]], v);
    }
    // Each of these reads the same from both ends, such as 102, which is 01100110.
    for (int palindrome : {0, 24, 60, 102, 129, 153, 165, 195, 231, 255}) EXPECT_EQ(table[palindrome], palindrome);
}

// One byte fills all eight rows before the transform and one is expected in all eight after it, so
// a case shows only what happens within a row.
struct RowCase {
    GlyphTransform kind;
    std::uint8_t before;
    std::uint8_t after;
};

TEST(TransformGlyph, RowBytes) {
    // Shifts go round: the bit pushed out at one side enters at the other. 129 is 10000001, so
    // left gives 00000011 (3) and right gives 11000000 (192).
    const RowCase cases[] = {
        {GlyphTransform::ShiftLeft, 129, 3},
        {GlyphTransform::ShiftRight, 129, 192},
        {GlyphTransform::RevertLeftRight, 129, 129},
        {GlyphTransform::Invert, 129, 126},
        {GlyphTransform::ShiftLeft, 128, 1},
        {GlyphTransform::ShiftRight, 1, 128},
        {GlyphTransform::RevertLeftRight, 1, 128},
        {GlyphTransform::RevertLeftRight, 0x0F, 0xF0},
        {GlyphTransform::Clear, 0xFF, 0},
        {GlyphTransform::Invert, 0, 255},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(transformed(sameRows(c.before), c.kind), sameRows(c.after))
            << "kind " << static_cast<int>(c.kind) << " of " << int(c.before);
    }
}

// Eight different rows make the order visible. Vertical shifts go round too: up takes the first
// row to the bottom, down takes the last to the top.
TEST(TransformGlyph, WholeGlyphRowOrder) {
    const Rows glyph{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(transformed(glyph, GlyphTransform::ShiftUp), (Rows{2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_EQ(transformed(glyph, GlyphTransform::ShiftDown), (Rows{8, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(transformed(glyph, GlyphTransform::RevertUpDown), (Rows{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(TransformGlyph, InversesAndCycles) {
    const Rows glyph{0x18, 0x24, 0x42, 0x81, 0x7E, 0x42, 0x42, 0x03};
    for (auto kind : {GlyphTransform::Invert, GlyphTransform::RevertLeftRight, GlyphTransform::RevertUpDown}) {
        EXPECT_EQ(transformed(transformed(glyph, kind), kind), glyph) << static_cast<int>(kind);
    }
    for (auto kind :
         {GlyphTransform::ShiftLeft, GlyphTransform::ShiftRight, GlyphTransform::ShiftUp, GlyphTransform::ShiftDown}) {
        Rows rows = glyph;
        for (int i = 0; i < 8; ++i) {
            rows = transformed(rows, kind);
            // Eight shifts must be the first to bring the glyph back. That needs a glyph without a
            // shorter cycle: 0x03 returns only after eight sideways shifts, and 0x18 occurs in one
            // row only. Rows of 0xAA would already match after two.
            if (i < 7) {
                EXPECT_NE(rows, glyph) << static_cast<int>(kind) << " after " << i + 1;
            }
        }
        EXPECT_EQ(rows, glyph) << static_cast<int>(kind);
    }
    EXPECT_EQ(transformed(transformed(glyph, GlyphTransform::ShiftLeft), GlyphTransform::ShiftRight), glyph);
    EXPECT_EQ(transformed(transformed(glyph, GlyphTransform::ShiftUp), GlyphTransform::ShiftDown), glyph);
}

TEST(TransformGlyph, TouchesOnlyItsOwnEightBytes) {
    // The cast relies on the transforms being numbered 0 to 7; a ninth kind would need a higher
    // bound here.
    for (int kind = 0; kind < 8; ++kind) {
        for (int code : {0, 7, 255}) {
            model::GlyphBytes glyphs;
            // Neighbouring bytes all differ, so a shift or swap that reached into the next glyph
            // would show.
            for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(0xA5 ^ i);
            const model::GlyphBytes before = glyphs;
            model::transformGlyph(glyphs, code, static_cast<GlyphTransform>(kind));
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                if (i / 8 != static_cast<std::size_t>(code)) {
                    ASSERT_EQ(glyphs[i], before[i]) << kind << " byte " << i;
                }
            }
        }
    }
}

// Division drops the fraction, so -15 to 15 all give cell 0 with cells of 16, and -1 begins only
// at -16. Rounding down would give -1 for -1 already.
TEST(CellGeometry, TruncatesTowardZero) {
    const std::pair<int, int> cases[] = {{0, 0},  {15, 0},  {16, 1},   {255, 15}, {256, 16},
                                         {-1, 0}, {-15, 0}, {-16, -1}, {-17, -1}, {-32, -2}};
    for (const auto& [coordinate, cell] : cases) EXPECT_EQ(cellUnder(coordinate, 16), cell) << coordinate;
    EXPECT_EQ(cellUnder(-7, 8), 0);
    EXPECT_EQ(cellUnder(-8, 8), -1);
    EXPECT_EQ(cellUnder(319, 8), 39);
}

TEST(LineAfter, StepsOnePixelAlongTheLongerAxisWithoutTheStart) {
    using model::Point;
    struct Case {
        Point from;
        Point to;
        std::vector<Point> points;
    };
    // The halves in the shallow case: at x = 1 the line is at y = 0.5 and takes 1, at x = 3 it is
    // at 1.5 and takes 2.
    const Case cases[] = {
        {{3, 3}, {3, 3}, {{3, 3}}},                          // no move: the position alone
        {{0, 0}, {1, 0}, {{1, 0}}},                          // a neighbour: a slow stroke's move
        {{0, 0}, {1, 1}, {{1, 1}}},                          // a diagonal neighbour
        {{0, 0}, {4, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},  // across
        {{2, 5}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}, {2, 1}}},  // up
        {{0, 0}, {-3, -3}, {{-1, -1}, {-2, -2}, {-3, -3}}},  // a diagonal into negative positions
        {{0, 0}, {4, 2}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // shallow: x steps every time, halves round up
        {{0, 0}, {1, 3}, {{0, 1}, {1, 2}, {1, 3}}},          // steep: y steps every time
    };
    for (const Case& c : cases) {
        const std::vector<Point> points = model::lineAfter(c.from, c.to);
        // Stops at a wrong count, since the loop below indexes both lists by the same number.
        ASSERT_EQ(points.size(), c.points.size()) << c.to.x << "," << c.to.y;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, c.points[i].x) << i;
            EXPECT_EQ(points[i].y, c.points[i].y) << i;
        }
    }
}

TEST(LineAfter, LongLinesAreConnectedAndEndWhereTheyShould) {
    using model::Point;
    // None of these is the start (9, -3): with no move the count below would be 0, while the line
    // still has its one point. For (640, 7) the distances are 631 and 10, so 631 points are due.
    const Point ends[] = {{640, 7}, {-33, 400}, {5, -4000}, {-127, -1}, {17, 17}};
    for (const Point& end : ends) {
        const Point start{9, -3};
        const std::vector<Point> points = model::lineAfter(start, end);
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.back(), end);
        EXPECT_EQ(points.size(),
                  static_cast<std::size_t>(std::max(std::abs(end.x - start.x), std::abs(end.y - start.y))));
        // Beginning at the start also checks the first point, which must touch the start without
        // repeating it.
        Point previous = start;
        for (const Point& point : points) {
            ASSERT_LE(std::abs(point.x - previous.x), 1);
            ASSERT_LE(std::abs(point.y - previous.y), 1);
            ASSERT_FALSE(point == previous);
            previous = point;
        }
    }
}

TEST(Painting, AValueThatStaysIsNoChange) {
    struct Case {
        const char* name;
        model::Changed (*paint)(model::GlyphBytes&, model::ScreenMap&);
        model::Changed first;  // what the first of two equal paintings reports
    };
    const Case cases[] = {
        {"set a pixel", [](auto& glyphs, auto&) { return model::paintPixel(glyphs, 7, 2, 3, true); },
         model::oneGlyph(7)},
        {"clear a pixel", [](auto& glyphs, auto&) { return model::paintPixel(glyphs, 7, 0, 0, false); },
         model::oneGlyph(7)},
        {"a bit pair", [](auto& glyphs, auto&) { return model::paintPixelPair(glyphs, 9, 1, 5, 2); },
         model::oneGlyph(9)},
        {"a map cell", [](auto&, auto& map) { return model::paintMapCell(map, 4, 6, 77); },
         model::mapCellChanged(model::mapCellIndex(4, 6))},
        {"fill the map", [](auto&, auto& map) { return model::fillMap(map, 5); }, model::mapCellsChanged()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::GlyphBytes glyphs{};
        // Gives the clearing case something to clear. Every case must differ from the fresh glyphs
        // and map, or its first painting would report nothing as well.
        glyphs[7 * 8] = 0x80;  // pixel (0, 0) of glyph 7
        model::ScreenMap map = model::startingMap();
        EXPECT_TRUE(c.paint(glyphs, map) == c.first);
        const model::GlyphBytes paintedGlyphs = glyphs;
        const model::ScreenMap paintedMap = map;
        EXPECT_TRUE(c.paint(glyphs, map) == model::nothing());
        EXPECT_EQ(glyphs, paintedGlyphs);
        EXPECT_EQ(map, paintedMap);
    }
}

// A stroke's cells are listed as long as they fit; past that, or beside a
// change of cells that were not listed, none are.
TEST(Painting, ChangesListTheirFewCellsOnce) {
    // Each cell is added twice, for its code and for its colour, yet takes one place in the list;
    // otherwise the list would be full halfway through.
    model::Changed stroke;
    for (int i = 0; i < model::WrittenCells::most; ++i) {
        stroke |= model::mapCellChanged(i);
        stroke |= model::cellColourChanged(i);
    }
    ASSERT_TRUE(model::cellsListed(stroke));
    EXPECT_EQ(stroke.cells.count, model::WrittenCells::most);
    EXPECT_EQ(stroke.cells.at[5], 5);
    model::Changed longer = stroke;
    // Cell 100 must be new to the stroke, so this holds only while the list's limit is at most
    // 100. The merge inside the check also changes the value tested next: the list is given up,
    // but the map still counts as changed.
    EXPECT_FALSE(model::cellsListed(longer |= model::mapCellChanged(100)));
    EXPECT_TRUE(longer.mapCells);
    // A change of unlisted cells spoils the list whichever side it comes from, while a glyph's
    // change, which names no cells, leaves it usable.
    model::Changed beside = model::mapCellChanged(3);
    EXPECT_FALSE(model::cellsListed(beside |= model::mapCellsChanged()));
    model::Changed after = model::mapCellsChanged();
    EXPECT_FALSE(model::cellsListed(after |= model::mapCellChanged(3)));
    model::Changed glyphFirst = model::oneGlyph(4);
    EXPECT_TRUE(model::cellsListed(glyphFirst |= model::mapCellChanged(3)));
    // Equality looks at which cell is listed; the painted map cell in the test above depends on
    // that.
    EXPECT_FALSE(model::mapCellChanged(3) == model::mapCellChanged(4));
}
