#pragma once

// The read-only text field. The editor sets its text on every painting
// move, and laying out, shaping and repainting the text costs more than
// the rest of the move; the screen shows one frame per refresh, so a text
// that comes within a frame of the last one shown waits for that frame's
// end, and only the newest of them is laid out.

#include <QElapsedTimer>
#include <QString>
#include <QTextEdit>
#include <QTimer>

namespace tk::qt {

class TextField : public QTextEdit {
public:
    explicit TextField(QWidget* parent);

    // Shows the text now, or at the end of the current frame.
    void setTextSoon(const QString& text);
    // Shows a text still waiting, so that whoever looks next sees it.
    void showPendingText();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showText(const QString& text);

    QString pending_;
    bool hasPending_ = false;
    QTimer frameEnd_;
    QElapsedTimer sinceShown_;
};

}  // namespace tk::qt
