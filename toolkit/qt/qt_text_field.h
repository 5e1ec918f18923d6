#pragma once

// The text field. The editor sets its text on every painting move, and
// laying out, shaping and repainting the text costs more than the rest of
// the move. Two things keep that cheap:
// - A text that comes within a frame of the last one shown waits for that
//   frame's end, and only the newest of them is shown.
// - While nobody works in the field, a text of digits and commas is drawn
//   straight from the font's glyphs, with the pixels the field's own
//   layout gives, and the field's document catches up later: when the
//   user turns to the field, when our side looks at it, or once the texts
//   have stopped coming for a while. Where the glyphs' pictures can be put
//   side by side, the drawn text is one of our rasters, shown as a
//   canvas's drawings are.

#include <QElapsedTimer>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <optional>

#include "toolkit/qt/qt_glyph_tiles.h"
#include "toolkit/qt/qt_plain_glyphs.h"
#include "toolkit/raster.h"

namespace tk::qt {

class TextField : public QTextEdit {
public:
    explicit TextField(QWidget* parent);

    // Shows the text now, or at the end of the current frame.
    void setTextSoon(const QString& text);
    // Brings the field's document up to the newest text, so that whoever
    // looks next sees it.
    void showPendingText();
    // Whether a timer will bring the field up to date.
    bool waitsToCatchUp() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showText(const QString& text);
    // The text that waits for the frame's end, shown now.
    void showWaitingText();
    bool drawsItself(const QString& text);
    // Puts the run into the line's raster; false where Qt must draw it.
    bool drawLine(const PlainRun& run, QPointF corner, QRect changed);
    void showDrawn(QRect changed);
    QPointF lineCorner(qreal width) const;
    void catchUpDocument();

    QString pending_;
    bool hasPending_ = false;
    QTimer frameEnd_;
    QElapsedTimer sinceShown_;
    // The text drawn from its glyphs while the document still holds an
    // older one.
    QString drawn_;
    PlainRun drawnRun_;
    QPointF drawnAt_;  // the top left of its line
    bool documentBehind_ = false;
    bool painted_ = false;
    QTimer catchUp_;
    // Looked up once a font; nothing where the font needs the full layout.
    std::optional<std::optional<PlainGlyphs>> glyphs_;
    // The viewport's pixels of the drawn text, when they could be put
    // together from the glyphs' pictures.
    std::optional<GlyphTiles> tiles_;
    Raster line_;
    bool lineHoldsDrawn_ = false;
};

}  // namespace tk::qt
