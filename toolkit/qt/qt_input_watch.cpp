#include "toolkit/qt/qt_input_watch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_widgets.h"
#include "toolkit/qt/qt_windows.h"

namespace tk::qt {
namespace {

bool escapeHeld = false;
// A press of ours wakes the wait; when the program is late, the release may
// be handled before the wait returns, and the key then counts as down once.
bool escapePressedSinceAsked = false;

void noteKey(const QKeyEvent* key, bool pressed) {
    if (key->key() != Qt::Key_Escape) return;
    if (pressed || !key->isAutoRepeat()) escapeHeld = pressed;
    if (pressed) escapePressedSinceAsked = true;
}

// Canvases queue their own pointer events.
bool overCanvas(const TopWindow& window, QPoint at) {
    for (QWidget* child = window.childAt(at); child != nullptr; child = child->parentWidget()) {
        if (dynamic_cast<Canvas*>(child) != nullptr) return true;
    }
    return false;
}

void notePointerMove(const QObject* target, const QMouseEvent* move) {
    const TopWindow* window = windowOfHandle(target);
    if (window == nullptr || anyCanvasHoldsPointer()) return;
    if (!overCanvas(*window, pixelAt(move->position()))) queueWakeUp();
}

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                noteKey(static_cast<QKeyEvent*>(event), true);
                queueWakeUp();
                break;
            case QEvent::KeyRelease: noteKey(static_cast<QKeyEvent*>(event), false); break;
            // A key released after the focus went to another program's window
            // never reaches us.
            case QEvent::ApplicationStateChange:
                if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
                    escapeHeld = false;
                }
                break;
            case QEvent::MouseMove: notePointerMove(target, static_cast<QMouseEvent*>(event)); break;
            default: break;
        }
        return false;
    }
};

}  // namespace

void watchInput() { qApp->installEventFilter(new InputWatch(qApp)); }

bool escapeSeenDown() {
    const bool down = escapeHeld || escapePressedSinceAsked;
    escapePressedSinceAsked = false;
    return down;
}

}  // namespace tk::qt
