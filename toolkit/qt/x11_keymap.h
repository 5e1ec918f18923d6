#pragma once

// The system-wide state of keys on an X11 display. Kept apart because the
// X11 headers define names that clash with Qt's and ours.

#include <optional>

typedef struct _XDisplay Display;
struct xcb_connection_t;

namespace tk::qt {

unsigned x11EscapeKeycode(Display* display);
// keycode is the X key code, as Qt's nativeScanCode() gives it on X11. Asks
// the server: one round trip.
bool x11KeyDown(xcb_connection_t* connection, unsigned keycode);

// A press or release in the server's raw key events, which reach a client
// whichever window has the focus and whoever grabs the keyboard.
struct RawKeyChange {
    unsigned keycode = 0;
    bool pressed = false;
};

// Asks for the raw key events of every keyboard. Gives the code that marks
// the events of the input extension, nothing where the server cannot send
// them.
std::optional<unsigned> x11WatchRawKeys(xcb_connection_t* connection);
// The change that an event brings, if it is a raw key event.
std::optional<RawKeyChange> x11RawKeyChange(unsigned inputOpcode, const void* event);

}  // namespace tk::qt
