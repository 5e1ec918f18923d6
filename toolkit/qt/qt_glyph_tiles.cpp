#include "toolkit/qt/qt_glyph_tiles.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

namespace tk::qt {
namespace {

// Smoothing and hinting may reach past the outline's box.
constexpr int tileMargin = 3;
// Room for every symbol at a hundred fractions of a pixel; a run may add a
// few fractions' worth past it before they are dropped.
constexpr std::size_t mostTiles = 1024;

// Where a symbol's picture lies in the picture of them all at one
// fraction: its cell's left edge and the pixel of its origin.
struct Cell {
    const PlainGlyph* glyph = nullptr;
    QRect box;      // in the picture of them all
    QPoint origin;  // the pixel of the glyph's origin in it
};

std::vector<Cell> cellsOf(const PlainGlyphs& glyphs, int& width, int& height) {
    int top = 0;
    int bottom = 0;
    for (const PlainGlyph& glyph : glyphs.glyphs) {
        top = std::min(top, static_cast<int>(std::floor(glyph.ink.top())) - tileMargin);
        bottom = std::max(bottom, static_cast<int>(std::ceil(glyph.ink.bottom())) + tileMargin + 1);
    }
    std::vector<Cell> cells;
    width = 0;
    height = bottom - top;
    for (const PlainGlyph& glyph : glyphs.glyphs) {
        const int left = static_cast<int>(std::floor(glyph.ink.left())) - tileMargin;
        const int right = static_cast<int>(std::ceil(glyph.ink.right())) + tileMargin + 1;
        cells.push_back({&glyph, QRect(width, 0, right - left, height), QPoint(width - left, -top)});
        width += right - left;
    }
    return cells;
}

// Only the box of the pixels that took ink is kept, background within it
// and all: no other glyph inks its columns.
GlyphTile tileIn(const QImage& picture, const Cell& cell, Pixel background) {
    GlyphTile tile;
    int left = cell.box.right() + 1;
    int right = cell.box.left() - 1;
    int top = cell.box.bottom() + 1;
    int bottom = cell.box.top() - 1;
    for (int y = cell.box.top(); y <= cell.box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(picture.constScanLine(y));
        for (int x = cell.box.left(); x <= cell.box.right(); ++x) {
            if (row[x] == background) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left > right) return tile;
    tile.pixels = Raster(right - left + 1, bottom - top + 1, 0);
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(picture.constScanLine(y)) + left;
        std::copy_n(row, tile.pixels.width, tile.pixels.row(y - top));
    }
    tile.corner = QPoint(left, top) - cell.origin;
    return tile;
}

// Every symbol at one fraction of a pixel, drawn side by side by one
// painter, each far enough from the next that no two ink one pixel.
void drawTilesAt(GlyphTiles& tiles, const PlainGlyphs& glyphs, QPointF phase) {
    int width = 0;
    int height = 0;
    const std::vector<Cell> cells = cellsOf(glyphs, width, height);
    if (cells.empty()) return;
    QImage picture(width, height, tiles.format);
    picture.fill(tiles.background);
    const Pixel background = reinterpret_cast<const Pixel*>(picture.constScanLine(0))[0];
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (const Cell& cell : cells) {
        indexes.push_back(cell.glyph->index);
        positions.push_back(QPointF(cell.origin) + phase);
    }
    QGlyphRun run;
    run.setRawFont(tiles.font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    {
        QPainter painter(&picture);
        painter.setPen(tiles.text);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const Cell& cell : cells) {
        tiles.tiles.try_emplace(TileKey{cell.glyph->index, phase.x(), phase.y()}, tileIn(picture, cell, background));
    }
}

const GlyphTile* tileFor(GlyphTiles& tiles, const PlainGlyphs& glyphs, quint32 index, QPointF phase) {
    const TileKey key{index, phase.x(), phase.y()};
    auto known = tiles.tiles.find(key);
    if (known != tiles.tiles.end()) return &known->second;
    drawTilesAt(tiles, glyphs, phase);
    known = tiles.tiles.find(key);
    return known == tiles.tiles.end() ? nullptr : &known->second;
}

struct PlacedTile {
    const GlyphTile* tile = nullptr;
    QPoint origin;  // the pixel of the glyph's origin
};

void putTile(Raster& line, const PlacedTile& placed, const QRect& area) {
    const Raster& pixels = placed.tile->pixels;
    const QPoint corner = placed.origin + placed.tile->corner;
    const QRect covered = QRect(corner, QSize(pixels.width, pixels.height)) & area;
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        const Pixel* source = pixels.row(y - corner.y()) + (covered.left() - corner.x());
        std::copy_n(source, covered.width(), line.row(y) + covered.left());
    }
}

}  // namespace

// Fractions are a few 64ths of a pixel; their bits mixed with the index
// spread well enough for a few hundred pictures.
std::size_t TileKeyHash::operator()(const TileKey& key) const {
    const auto x = std::bit_cast<std::uint64_t>(key.phaseX);
    const auto y = std::bit_cast<std::uint64_t>(key.phaseY);
    return static_cast<std::size_t>((key.index * 0x9E3779B97F4A7C15ull) ^ (x >> 40) ^ (y >> 24));
}

bool drawRunFromTiles(Raster& line, GlyphTiles& tiles, const PlainGlyphs& glyphs, const PlainRun& run, QPointF corner,
                      QRect area) {
    const QList<quint32> indexes = run.run.glyphIndexes();
    const QList<QPointF> positions = run.run.positions();
    if (tiles.tiles.size() > mostTiles) tiles.tiles.clear();
    std::vector<PlacedTile> placed;
    placed.reserve(static_cast<std::size_t>(indexes.size()));
    int inkedUpTo = INT_MIN;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const QPointF origin = corner + positions[i];
        const QPoint pixel(static_cast<int>(std::floor(origin.x())), static_cast<int>(std::floor(origin.y())));
        const GlyphTile* tile = tileFor(tiles, glyphs, indexes[i], origin - QPointF(pixel));
        if (tile == nullptr) return false;
        if (tile->pixels.width > 0) {
            const int inkLeft = pixel.x() + tile->corner.x();
            if (inkLeft <= inkedUpTo) return false;
            inkedUpTo = inkLeft + tile->pixels.width - 1;
        }
        placed.push_back({tile, pixel});
    }
    const QRect inLine = area & QRect(0, 0, line.width, line.height);
    const Pixel background = 0xFF000000u | (tiles.background.rgb() & 0xFFFFFFu);
    for (int y = inLine.top(); y <= inLine.bottom(); ++y) {
        std::fill_n(line.row(y) + inLine.left(), inLine.width(), background);
    }
    for (const PlacedTile& each : placed) putTile(line, each, inLine);
    return true;
}

}  // namespace tk::qt
