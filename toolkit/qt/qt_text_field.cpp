#include "toolkit/qt/qt_text_field.h"

#include <QEvent>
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
    if (documentBehind_) {
        viewport()->update(changedInk(**glyphs_, drawnRun_, drawnAt_, *run, corner));
    } else {
        viewport()->update();
    }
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
