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
// Room for every symbol at a hundred fractions of a pixel.
constexpr std::size_t mostTiles = 1024;

const PlainGlyph* glyphWithIndex(const PlainGlyphs& glyphs, quint32 index) {
    for (const PlainGlyph& glyph : glyphs.glyphs) {
        if (glyph.index == index) return &glyph;
    }
    return nullptr;
}

GlyphTile drawnTile(const GlyphTiles& tiles, quint32 index, QRectF ink, QPointF phase) {
    GlyphTile tile;
    tile.index = index;
    tile.phase = phase;
    tile.corner = {static_cast<int>(std::floor(ink.left())) - tileMargin,
                   static_cast<int>(std::floor(ink.top())) - tileMargin};
    const int width = static_cast<int>(std::ceil(ink.right())) + tileMargin + 1 - tile.corner.x();
    const int height = static_cast<int>(std::ceil(ink.bottom())) + tileMargin + 1 - tile.corner.y();
    QImage image(width, height, tiles.format);
    image.fill(tiles.background);
    const Pixel background = reinterpret_cast<const Pixel*>(image.constScanLine(0))[0];
    QGlyphRun run;
    run.setRawFont(tiles.font);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    {
        QPainter painter(&image);
        painter.setPen(tiles.text);
        painter.drawGlyphRun(QPointF(phase.x() - tile.corner.x(), phase.y() - tile.corner.y()), run);
    }
    // Only the box of the pixels that took ink is kept, background within
    // it and all: no other glyph inks its columns.
    QRect inked;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x] != background) inked |= QRect(x, y, 1, 1);
        }
    }
    if (inked.isEmpty()) return tile;
    tile.pixels = Raster(inked.width(), inked.height(), 0);
    for (int y = 0; y < inked.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(inked.top() + y)) + inked.left();
        std::copy_n(row, inked.width(), tile.pixels.row(y));
    }
    tile.corner += inked.topLeft();
    tile.inkLeft = tile.corner.x();
    tile.inkRight = tile.corner.x() + inked.width() - 1;
    return tile;
}

const GlyphTile* tileFor(GlyphTiles& tiles, const PlainGlyphs& glyphs, quint32 index, QPointF phase) {
    const TileKey key{index, phase.x(), phase.y()};
    const auto known = tiles.tiles.find(key);
    if (known != tiles.tiles.end()) return &known->second;
    const PlainGlyph* glyph = glyphWithIndex(glyphs, index);
    if (glyph == nullptr) return nullptr;
    return &tiles.tiles.emplace(key, drawnTile(tiles, index, glyph->ink, phase)).first->second;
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
        if (tile->inkLeft <= tile->inkRight) {
            if (pixel.x() + tile->inkLeft <= inkedUpTo) return false;
            inkedUpTo = pixel.x() + tile->inkRight;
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
