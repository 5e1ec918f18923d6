#include "toolkit/qt/x11_keymap.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace tk::qt {

bool x11EscapeDown(Display* display, xcb_connection_t* connection) {
    static const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    if (escape == 0) return false;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (keymap == nullptr) return false;
    const bool down = (keymap->keys[escape / 8] & (1u << (escape % 8))) != 0;
    std::free(keymap);
    return down;
}

}  // namespace tk::qt
