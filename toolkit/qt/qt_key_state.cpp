#include "toolkit/qt/qt_key_state.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "toolkit/qt/x11_keymap.h"

namespace tk::qt {
namespace {

KeyStateQuery replacement = nullptr;

// On X11 Qt's native scan code is the X key code. The server is asked
// rather than XKB detectable auto-repeat switched on for Qt's connection:
// Qt derives the auto-repeat flag of presses from the release and press
// pairs, so without those pairs every repeated press would come flagged as
// new to all of Qt's own widgets and shortcuts.
bool platformKeyDown(const QKeyEvent& release) {
#if QT_CONFIG(xcb)
    if (qGuiApp != nullptr) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->connection() != nullptr)
            return x11KeyDown(x11->connection(), release.nativeScanCode());
    }
#endif
    return false;
}

}  // namespace

bool keyStillDown(const QKeyEvent& release) {
    return replacement != nullptr ? replacement(release) : platformKeyDown(release);
}

void replaceKeyStateQuery(KeyStateQuery query) { replacement = query; }

}  // namespace tk::qt
