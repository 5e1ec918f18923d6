#include "toolkit/qt/x11_keymap.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace tk::qt {

bool x11EscapeDown(Display* display, xcb_connection_t* connection) {
    static const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    return x11KeyDown(connection, escape);
}

bool x11KeyDown(xcb_connection_t* connection, unsigned keycode) {
    // X key codes run from 8 to 255; 0 is what synthetic events carry.
    if (keycode < 8 || keycode > 255) return false;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (keymap == nullptr) return false;
    const bool down = (keymap->keys[keycode / 8] & (1u << (keycode % 8))) != 0;
    std::free(keymap);
    return down;
}

}  // namespace tk::qt
