#pragma once

// Texts of a few symbols drawn straight from their glyphs, without laying
// them out and shaping them each time. That gives the pixels of a text
// laid out whole only where the font shapes each of these symbols alone,
// whatever stands beside it: one glyph a symbol, one advance, no kerning
// between any two of them. That is checked once a font, on a sample that
// holds every pair; a font that fails keeps the full layout.

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <optional>
#include <vector>

namespace tk::qt {

struct PlainGlyph {
    QChar symbol;
    quint32 index = 0;
    qreal advance = 0;
    QRectF ink;  // around the glyph's origin on the baseline
};

struct PlainGlyphs {
    QRawFont font;
    std::vector<PlainGlyph> glyphs;
    qreal baseline = 0;  // below the top of the line
};

// Nothing where the font shapes any of the symbols by what stands beside it.
std::optional<PlainGlyphs> plainGlyphsOf(const QFont& font, const QString& symbols);

struct PlainRun {
    QGlyphRun run;  // positions from the left end of the line's top
    qreal width = 0;
};

// Nothing where the text holds a character outside the symbols.
std::optional<PlainRun> plainRun(const PlainGlyphs& glyphs, const QString& text);

// The pixels that may differ between two runs drawn with their lines' tops
// at the given points: around the ink of every glyph that is not the same
// glyph in the same place in both, the glyphs alike at either end left out.
QRect changedInk(const PlainGlyphs& glyphs, const PlainRun& before, QPointF beforeAt, const PlainRun& after,
                 QPointF afterAt);

}  // namespace tk::qt
