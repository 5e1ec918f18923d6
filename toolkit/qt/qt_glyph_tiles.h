#pragma once

// Pictures of single glyphs as Qt draws them over a background, one for
// each glyph and each fraction of a pixel it is placed at, from which a
// line of plain glyphs is put together as one of our rasters. Where no
// pixel of the line takes ink from two glyphs, that raster holds exactly
// the pixels that drawing the whole run over the background gives, since
// Qt blends each glyph on its own: the line can then be shown as any
// other raster, without a painter.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <cstdint>
#include <unordered_map>

#include "toolkit/qt/qt_plain_glyphs.h"
#include "toolkit/raster.h"

namespace tk::qt {

// The box of the pixels a glyph inks, background within it and all, and
// where it lies from the pixel of the glyph's origin; empty for no ink.
struct GlyphTile {
    QPoint corner;
    Raster pixels;
};

struct TileKey {
    quint32 index = 0;
    double phaseX = 0;
    double phaseY = 0;
    bool operator==(const TileKey&) const = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& key) const;
};

struct GlyphTiles {
    QRawFont font;
    QColor text;
    QColor background;
    QImage::Format format = QImage::Format_RGB32;
    std::unordered_map<TileKey, GlyphTile, TileKeyHash> tiles;
};

// Puts the run with its line's top left at the corner into the area of the
// raster, filled with the background first. False, with the raster as it
// was, when two glyphs would ink one pixel: Qt must draw that run itself.
bool drawRunFromTiles(Raster& line, GlyphTiles& tiles, const PlainGlyphs& glyphs, const PlainRun& run, QPointF corner,
                      QRect area);

}  // namespace tk::qt
