#include "toolkit/qt/qt_text_field.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tk::qt {
namespace {

// One refresh of a 60 Hz screen, in milliseconds.
constexpr qint64 frameMs = 16;

// Ends as setPlainText does: the text, default formats, the cursor at the
// start, no undo history. Building a new document and laying it out costs
// as much as the rest of a painting move together, and a redraw of the
// editor sets the row listing each time: a field that already shows the
// text is left alone, and otherwise only the characters that differ are
// replaced in the document it has. Nothing listens to the field's own
// signals, so they stay quiet; the document's still reach its layout and
// the repaint.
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
    QObject::connect(&frameEnd_, &QTimer::timeout, this, [this] { showPendingText(); });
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

void TextField::showPendingText() {
    if (!hasPending_) return;
    hasPending_ = false;
    frameEnd_.stop();
    showText(pending_);
}

void TextField::focusInEvent(QFocusEvent* event) {
    showPendingText();
    QTextEdit::focusInEvent(event);
}

void TextField::showText(const QString& text) {
    replaceFieldText(*this, text);
    sinceShown_.start();
}

}  // namespace tk::qt
