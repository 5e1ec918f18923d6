#include "toolkit/qt/qt_plain_glyphs.h"

#include <QTextLayout>
#include <algorithm>

namespace tk::qt {
namespace {

// Every ordered pair of the symbols stands side by side somewhere in it.
QString everyPair(const QString& symbols) {
    QString sample;
    for (const QChar first : symbols) {
        for (const QChar second : symbols) sample.append(first).append(second);
    }
    return sample;
}

const PlainGlyph* find(const std::vector<PlainGlyph>& glyphs, QChar symbol) {
    const auto found = std::find_if(glyphs.begin(), glyphs.end(),
                                    [symbol](const PlainGlyph& glyph) { return glyph.symbol == symbol; });
    return found == glyphs.end() ? nullptr : &*found;
}

}  // namespace

std::optional<PlainGlyphs> plainGlyphsOf(const QFont& font, const QString& symbols) {
    const QString sample = everyPair(symbols);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (sample.isEmpty() || runs.size() != 1) return std::nullopt;
    const QList<quint32> indexes = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (indexes.size() != sample.size() || positions.size() != sample.size()) return std::nullopt;
    PlainGlyphs plain{runs.front().rawFont(), {}, positions.front().y()};
    qreal expectedX = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (positions[i].x() != expectedX || positions[i].y() != plain.baseline) return std::nullopt;
        const qreal advance = (i + 1 < sample.size() ? positions[i + 1].x() : line.naturalTextWidth()) - expectedX;
        const PlainGlyph* known = find(plain.glyphs, sample[i]);
        if (known == nullptr) {
            plain.glyphs.push_back({sample[i], indexes[i], advance});
        } else if (known->index != indexes[i] || known->advance != advance) {
            return std::nullopt;
        }
        expectedX += advance;
    }
    return plain;
}

std::optional<PlainRun> plainRun(const PlainGlyphs& glyphs, const QString& text) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar symbol : text) {
        const PlainGlyph* glyph = find(glyphs.glyphs, symbol);
        if (glyph == nullptr) return std::nullopt;
        indexes.push_back(glyph->index);
        positions.push_back({x, glyphs.baseline});
        x += glyph->advance;
    }
    PlainRun plain;
    plain.run.setRawFont(glyphs.font);
    plain.run.setGlyphIndexes(indexes);
    plain.run.setPositions(positions);
    plain.width = x;
    return plain;
}

}  // namespace tk::qt
