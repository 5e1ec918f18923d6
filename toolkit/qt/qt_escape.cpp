// Whether Escape is down right now. On X11 the server's keyboard state is
// asked, which also sees the key while no window of ours has the focus;
// elsewhere (offscreen, for one) the state comes from our own key events.

#include <QGuiApplication>

#include "toolkit/qt/qt_input_watch.h"
#include "toolkit/qt/x11_keymap.h"
#include "toolkit/toolkit.h"

namespace tk {

bool escapeDown() {
#if QT_CONFIG(xcb)
    if (qGuiApp != nullptr) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->display() != nullptr && x11->connection() != nullptr) {
            return qt::x11EscapeDown(x11->display(), x11->connection());
        }
    }
#endif
    return qt::escapeSeenDown();
}

}  // namespace tk
