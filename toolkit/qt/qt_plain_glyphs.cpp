/*
 * Lays out a sample of the symbols to measure them, then builds runs by adding up the stored
 * advances, and compares two runs to find what to repaint. The table from plainGlyphsOf is the
 * input of the other two functions, so it has to come first. Nothing is kept here between calls:
 * the caller holds the table and the runs, and compares runs with the table they were built from,
 * since ink boxes are looked up there by glyph index.
 */
#include "toolkit/qt/qt_plain_glyphs.h"

#include <QTextLayout>
#include <algorithm>

namespace tk::qt {
namespace {

// Every ordered pair of the symbols stands side by side somewhere in it.
QString everyPair(const QString& symbols) {
    // For "01" this gives "00011011"; n symbols give 2 * n * n characters.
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

const PlainGlyph* findIndex(const std::vector<PlainGlyph>& glyphs, quint32 index) {
    const auto found =
        std::find_if(glyphs.begin(), glyphs.end(), [index](const PlainGlyph& glyph) { return glyph.index == index; });
    return found == glyphs.end() ? nullptr : &*found;
}

// Hinting and smoothing may reach a pixel past the outline's box; two leave
// room to spare.
constexpr int inkMargin = 2;

struct Placed {
    quint32 index = 0;
    QPointF origin;
    bool operator==(const Placed&) const = default;
};

// The line's corner is added in, so that equal glyphs of two runs compare equal only where they
// land on the same point.
std::vector<Placed> placed(const PlainRun& run, QPointF at) {
    const QList<quint32> indexes = run.run.glyphIndexes();
    const QList<QPointF> positions = run.run.positions();
    std::vector<Placed> glyphs;
    glyphs.reserve(static_cast<std::size_t>(indexes.size()));
    for (qsizetype i = 0; i < indexes.size(); ++i) glyphs.push_back({indexes[i], at + positions[i]});
    return glyphs;
}

QRectF inkOf(const PlainGlyphs& glyphs, const std::vector<Placed>& run, std::size_t from, std::size_t to) {
    QRectF ink;
    for (std::size_t i = from; i < to; ++i) {
        const PlainGlyph* glyph = findIndex(glyphs.glyphs, run[i].index);
        if (glyph != nullptr) ink |= glyph->ink.translated(run[i].origin);
    }
    return ink;
}

}  // namespace

std::optional<PlainGlyphs> plainGlyphsOf(const QFont& font, const QString& symbols) {
    const QString sample = everyPair(symbols);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // The table has room for one raw font, so a sample split into several runs, as when another
    // font supplies some symbols, is refused.
    if (sample.isEmpty() || runs.size() != 1) return std::nullopt;
    const QList<quint32> indexes = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (indexes.size() != sample.size() || positions.size() != sample.size()) return std::nullopt;
    PlainGlyphs plain{runs.front().rawFont(), {}, positions.front().y()};
    qreal expectedX = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (positions[i].x() != expectedX || positions[i].y() != plain.baseline) return std::nullopt;
        // The advance is the gap to the next glyph, or to the line's end for the last one. With
        // glyphs at 0, 7 and 13 the first "0" gets 7 and the second 6, so the table is refused
        // below.
        const qreal advance = (i + 1 < sample.size() ? positions[i + 1].x() : line.naturalTextWidth()) - expectedX;
        const PlainGlyph* known = find(plain.glyphs, sample[i]);
        if (known == nullptr) {
            plain.glyphs.push_back({sample[i], indexes[i], advance, plain.font.boundingRect(indexes[i])});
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

QRect changedInk(const PlainGlyphs& glyphs, const PlainRun& before, QPointF beforeAt, const PlainRun& after,
                 QPointF afterAt) {
    const std::vector<Placed> old = placed(before, beforeAt);
    const std::vector<Placed> now = placed(after, afterAt);
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
    // Bounded by what the head left, so that no glyph counts twice. With advances of 7, "19" at 80
    // and 87 becoming "119" at 73, 80 and 87 has no common head but a tail of two, which leaves
    // only the new glyph at 73.
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    const QRectF ink = inkOf(glyphs, old, head, old.size() - tail) | inkOf(glyphs, now, head, now.size() - tail);
    // Without this the margins would make a box of 4 by 4 pixels out of nothing.
    if (ink.isEmpty()) return {};
    return ink.toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
}

}  // namespace tk::qt
