#include "toolkit/qt/qt_text_field.h"

#include "toolkit/qt/qt_direct_present.h"

#include <QBackingStore>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tk::qt {
namespace {

// One refresh of a 60 Hz screen, in milliseconds.
constexpr qint64 frameMs = 16;
// How long the texts must stop coming before the document catches up.
constexpr qint64 catchUpMs = 300;
// The characters that are drawn from their glyphs: those of the row listing.
const QString drawnSymbols = QStringLiteral("0123456789,");

// Ends as setPlainText does: the text, default formats, the cursor at the
// start, no undo history. Building a new document and laying it out costs
// as much as the rest of a painting move together: a field that already
// shows the text is left alone, and otherwise only the characters that
// differ are replaced in the document it has. Nothing listens to the
// field's own signals, so they stay quiet; the document's still reach its
// layout and the repaint.
void replaceFieldText(QTextEdit& field, const QString& text) {
    const QString old = field.toPlainText();
    if (old == text) return;
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
        ++suffix;
    }
    const QSignalBlocker quiet(&field);
    QTextDocument* document = field.document();
    document->setUndoRedoEnabled(false);
    QTextCursor edit(document);
    edit.setPosition(static_cast<int>(prefix));
    edit.setPosition(static_cast<int>(old.size() - suffix), QTextCursor::KeepAnchor);
    edit.insertText(text.mid(prefix, text.size() - prefix - suffix));
    document->setUndoRedoEnabled(true);
    if (field.textCursor().position() != 0 || field.textCursor().hasSelection())
        field.setTextCursor(QTextCursor(document));
}

// The events by which the user turns to the field without its taking the
// focus first; the document must hold what is shown before they are handled.
bool turnsToField(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::ContextMenu: return true;
        default: return false;
    }
}

}  // namespace

TextField::TextField(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    document()->setDefaultTextOption(option);
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameEnd_, &QTimer::timeout, this, [this] { showWaitingText(); });
    // Armed once for a run of texts rather than again for each of them,
    // which would cost a timer's removal and insertion on every move.
    catchUp_.setSingleShot(true);
    QObject::connect(&catchUp_, &QTimer::timeout, this, [this] {
        const qint64 quiet = sinceShown_.elapsed();
        if (quiet < catchUpMs) {
            catchUp_.start(static_cast<int>(catchUpMs - quiet));
            return;
        }
        catchUpDocument();
    });
}

void TextField::setTextSoon(const QString& text) {
    const bool frameOver = !sinceShown_.isValid() || sinceShown_.elapsed() >= frameMs;
    if (!hasPending_ && frameOver) {
        showText(text);
        return;
    }
    pending_ = text;
    hasPending_ = true;
    if (!frameEnd_.isActive()) {
        frameEnd_.start(static_cast<int>(std::max<qint64>(frameMs - sinceShown_.elapsed(), 0)));
    }
}

void TextField::showWaitingText() {
    if (!hasPending_) return;
    hasPending_ = false;
    frameEnd_.stop();
    showText(pending_);
}

void TextField::showPendingText() {
    showWaitingText();
    catchUpDocument();
}

void TextField::focusInEvent(QFocusEvent* event) {
    showPendingText();
    QTextEdit::focusInEvent(event);
}

void TextField::paintEvent(QPaintEvent* event) {
    painted_ = true;
    if (!documentBehind_) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    if (lineHoldsDrawn_) {
        const QImage view(reinterpret_cast<const uchar*>(line_.pixels.data()), line_.width, line_.height,
                          line_.width * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
        painter.drawImage(event->rect(), view, event->rect());
        return;
    }
    painter.setPen(palette().color(QPalette::Active, QPalette::Text));
    painter.drawGlyphRun(drawnAt_, drawnRun_.run);
}

// Where the field's layout puts the top left of a line of that width:
// right-aligned between the document's margins, or at the left margin when
// it is wider and the field scrolls sideways.
QPointF TextField::lineCorner(qreal width) const {
    const qreal margin = document()->documentMargin();
    const qreal room = viewport()->width() - 2 * margin;
    return {margin + std::max<qreal>(0, room - width), margin};
}

bool TextField::viewportEvent(QEvent* event) {
    if (turnsToField(event->type())) showPendingText();
    return QTextEdit::viewportEvent(event);
}

void TextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange) {
        catchUpDocument();
        glyphs_.reset();
        tiles_.reset();
    }
    QTextEdit::changeEvent(event);
}

void TextField::resizeEvent(QResizeEvent* event) {
    catchUpDocument();
    QTextEdit::resizeEvent(event);
}

void TextField::showText(const QString& text) {
    sinceShown_.start();
    // Before the field's first paint the document takes the text: laid out
    // once for that paint, it leaves nothing to catch up after start.
    std::optional<PlainRun> run = painted_ && drawsItself(text) ? plainRun(**glyphs_, text) : std::nullopt;
    if (!run) {
        catchUpDocument();
        replaceFieldText(*this, text);
        return;
    }
    const QPointF corner = lineCorner(run->width);
    // After a text drawn the same way only the glyphs that differ are
    // repainted; after the document's own drawing, all of it.
    const QRect changed =
        documentBehind_ ? changedInk(**glyphs_, drawnRun_, drawnAt_, *run, corner) : viewport()->rect();
    lineHoldsDrawn_ = drawLine(*run, corner, changed);
    showDrawn(changed);
    drawn_ = text;
    drawnRun_ = std::move(*run);
    drawnAt_ = corner;
    documentBehind_ = true;
    if (!catchUp_.isActive()) catchUp_.start(static_cast<int>(catchUpMs));
}

// Only a field in the state a program's text leaves it: no focus, so no
// text cursor, enabled, nothing selected, not scrolled, one colour for the
// text whether its window is active or not; and a font that draws the
// symbols alone.
bool TextField::drawsItself(const QString& text) {
    if (hasFocus() || !isEnabled() || text.isEmpty() || textCursor().hasSelection() || textCursor().position() != 0)
        return false;
    if (horizontalScrollBar()->value() != 0 || verticalScrollBar()->value() != 0) return false;
    if (palette().color(QPalette::Active, QPalette::Text) != palette().color(QPalette::Inactive, QPalette::Text))
        return false;
    if (!glyphs_) glyphs_ = plainGlyphsOf(document()->defaultFont(), drawnSymbols);
    return glyphs_->has_value();
}

// Only at one pixel a logical pixel, on a background of one colour.
bool TextField::drawLine(const PlainRun& run, QPointF corner, QRect changed) {
    QWidget* area = viewport();
    const QBrush background = area->palette().brush(area->backgroundRole());
    if (area->devicePixelRatioF() != 1 || !area->autoFillBackground() || background.style() != Qt::SolidPattern)
        return false;
    // The glyphs are drawn into the format of the window's own picture, as
    // Qt would draw them there.
    const QPaintDevice* device = area->backingStore() != nullptr ? area->backingStore()->paintDevice() : nullptr;
    const QImage::Format format = device != nullptr && device->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(device)->format()
                                      : QImage::Format_RGB32;
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
    if (!tiles_ || tiles_->format != format) {
        tiles_ = GlyphTiles{
            (**glyphs_).font, palette().color(QPalette::Active, QPalette::Text), background.color(), format, {}};
    }
    // Outside what changed the line still holds the last text, unless it
    // held none of it.
    const bool whole = !lineHoldsDrawn_ || line_.width != area->width() || line_.height != area->height();
    if (whole) line_ = Raster(area->width(), area->height(), 0);
    return drawRunFromTiles(line_, *tiles_, **glyphs_, run, corner, whole ? area->rect() : changed);
}

void TextField::showDrawn(QRect changed) {
    const QRect shown = changed & viewport()->rect();
    if (shown.isEmpty()) return;
    if (lineHoldsDrawn_ && presentDirectly(*viewport(), {&line_, 0, 1}, shown)) return;
    viewport()->update(shown);
}

bool TextField::waitsToCatchUp() const { return catchUp_.isActive() || frameEnd_.isActive(); }

void TextField::catchUpDocument() {
    if (!documentBehind_) return;
    documentBehind_ = false;
    catchUp_.stop();
    // The same pixels as those drawn: the document's own repaint of what
    // changed is enough.
    replaceFieldText(*this, drawn_);
}

}  // namespace tk::qt
