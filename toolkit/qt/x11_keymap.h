#pragma once

// The system-wide state of keys on an X11 display. Kept apart because the
// X11 headers define names that clash with Qt's and ours.

typedef struct _XDisplay Display;
struct xcb_connection_t;

namespace tk::qt {

bool x11EscapeDown(Display* display, xcb_connection_t* connection);
// keycode is the X key code, as Qt's nativeScanCode() gives it on X11.
bool x11KeyDown(xcb_connection_t* connection, unsigned keycode);

}  // namespace tk::qt
