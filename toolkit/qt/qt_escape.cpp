// Whether Escape is down right now, asked after every event. On X11 the
// state is followed through the server's raw key events, which also see the
// key while no window of ours has the focus; asking the server each time
// would cost a round trip per event, as much as the rest of a painting
// move. A raw event comes before the key and pointer events it causes, so
// an event that the key's press came before finds the key down. Elsewhere
// (offscreen, for one) the state comes from our own key events.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>

#include "toolkit/qt/qt_input_watch.h"
#include "toolkit/qt/x11_keymap.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

#if QT_CONFIG(xcb)
class EscapeWatch : public QObject, public QAbstractNativeEventFilter {
public:
    EscapeWatch(Display* display, xcb_connection_t* connection, QObject* application)
        : QObject(application), connection_(connection) {
        escape_ = qt::x11EscapeKeycode(display);
        inputOpcode_ = qt::x11WatchRawKeys(connection);
        if (inputOpcode_) qGuiApp->installNativeEventFilter(this);
        // Asked once the raw events are on their way, so that none is missed.
        down_ = qt::x11KeyDown(connection, escape_);
    }

    bool down() const { return inputOpcode_ ? down_ : qt::x11KeyDown(connection_, escape_); }

    // The raw key events are ours alone: Qt did not ask for them.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t") return false;
        const std::optional<qt::RawKeyChange> change = qt::x11RawKeyChange(*inputOpcode_, message);
        if (!change) return false;
        if (change->keycode == escape_) down_ = change->pressed;
        return true;
    }

private:
    xcb_connection_t* connection_;
    unsigned escape_ = 0;
    std::optional<unsigned> inputOpcode_;
    bool down_ = false;
};

// Made with the application and gone with it, so that a program that makes
// a new application, with a new connection, gets a new watch.
EscapeWatch& escapeWatch(Display* display, xcb_connection_t* connection) {
    static QPointer<EscapeWatch> watch;
    if (watch.isNull()) watch = new EscapeWatch(display, connection, qGuiApp);
    return *watch;
}
#endif

}  // namespace

bool escapeDown() {
#if QT_CONFIG(xcb)
    if (qGuiApp != nullptr) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->display() != nullptr && x11->connection() != nullptr) {
            return escapeWatch(x11->display(), x11->connection()).down();
        }
    }
#endif
    return qt::escapeSeenDown();
}

}  // namespace tk
