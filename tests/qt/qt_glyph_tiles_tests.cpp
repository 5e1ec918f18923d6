// A line of plain glyphs put together from pictures of single glyphs: the
// pixels of Qt drawing the whole run over the background, at fractions of a
// pixel too; refused where two glyphs would ink one pixel.

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "qt_test_support.h"
#include "toolkit/qt/qt_glyph_tiles.h"
#include "toolkit/qt/qt_plain_glyphs.h"

namespace {

const QString symbols = QStringLiteral("0123456789,");
const QColor ink(20, 30, 200);
const QColor paper(250, 245, 230);

QImage drawnByQt(const tk::qt::PlainRun& run, QPointF corner, QSize size, QImage::Format format) {
    QImage image(size, format);
    image.fill(paper);
    QPainter painter(&image);
    painter.setPen(ink);
    painter.drawGlyphRun(corner, run.run);
    return image;
}

// The first pixel where the raster and the picture differ, or (-1, -1).
QPoint firstDifference(const Raster& line, const QImage& image) {
    for (int y = 0; y < line.height; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        for (int x = 0; x < line.width; ++x) {
            if (line.at(x, y) != row[x]) return {x, y};
        }
    }
    return {-1, -1};
}

}  // namespace

class QtGlyphTilesTest : public QObject {
    Q_OBJECT

private slots:
    void aLineFromTilesIsTheRunQtDraws_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QPointF>("corner");
        QTest::addColumn<QImage::Format>("format");
        const QPointF corners[] = {{0, 0}, {3.25, 4}, {10.5, 4.75}, {7.015625, 3}, {-6, 2}};
        const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
        for (const QPointF corner : corners) {
            for (const QImage::Format format : formats) {
                const char* formatName = format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM";
                QTest::addRow("application font at %g,%g, %s", corner.x(), corner.y(), formatName)
                    << QString() << 0 << corner << format;
                QTest::addRow("serif 14 at %g,%g, %s", corner.x(), corner.y(), formatName)
                    << QStringLiteral("DejaVu Serif") << 14 << corner << format;
                QTest::addRow("mono 12 at %g,%g, %s", corner.x(), corner.y(), formatName)
                    << QStringLiteral("DejaVu Sans Mono") << 12 << corner << format;
            }
        }
    }

    // Every pair of symbols stands side by side in the sample, and the line
    // is narrower than the sample, so that glyphs are cut at both ends.
    void aLineFromTilesIsTheRunQtDraws() {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(QPointF, corner);
        QFETCH(QImage::Format, format);
        const QFont font = family.isEmpty() ? QApplication::font() : QFont(family, pointSize);
        const std::optional<tk::qt::PlainGlyphs> glyphs = tk::qt::plainGlyphsOf(font, symbols);
        QVERIFY(glyphs.has_value());
        QString sample;
        for (const QChar first : symbols) {
            for (const QChar second : symbols) sample.append(first).append(second);
        }
        const std::optional<tk::qt::PlainRun> run = tk::qt::plainRun(*glyphs, sample);
        QVERIFY(run.has_value());
        Raster line(static_cast<int>(run->width) - 12, 30, 0);
        tk::qt::GlyphTiles tiles{glyphs->font, ink, paper, format, {}};
        const bool fromTiles =
            tk::qt::drawRunFromTiles(line, tiles, *glyphs, *run, corner, {0, 0, line.width, line.height});
        // The fonts the editor uses keep their glyphs apart.
        QVERIFY(fromTiles);
        const QImage expected = drawnByQt(*run, corner, {line.width, line.height}, format);
        QCOMPARE(firstDifference(line, expected), QPoint(-1, -1));
        // Again, from the pictures kept.
        QVERIFY(tk::qt::drawRunFromTiles(line, tiles, *glyphs, *run, corner, {0, 0, line.width, line.height}));
        QCOMPARE(firstDifference(line, expected), QPoint(-1, -1));
    }

    void glyphsThatWouldInkOnePixelAreLeftToQt() {
        const std::optional<tk::qt::PlainGlyphs> glyphs = tk::qt::plainGlyphsOf(QApplication::font(), symbols);
        QVERIFY(glyphs.has_value());
        std::optional<tk::qt::PlainRun> run = tk::qt::plainRun(*glyphs, QStringLiteral("88"));
        QVERIFY(run.has_value());
        QList<QPointF> positions = run->run.positions();
        positions[1] = positions[0] + QPointF(1, 0);
        run->run.setPositions(positions);
        Raster line(40, 30, 0x12345678u);
        tk::qt::GlyphTiles tiles{glyphs->font, ink, paper, QImage::Format_RGB32, {}};
        QVERIFY(!tk::qt::drawRunFromTiles(line, tiles, *glyphs, *run, {2, 2}, {0, 0, 40, 30}));
        QCOMPARE(line.at(0, 0), 0x12345678u);
    }
};

TK_QT_TEST_MAIN(QtGlyphTilesTest)
#include "qt_glyph_tiles_tests.moc"
