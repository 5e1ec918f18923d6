#pragma once

// Watches all input of the application: keeps the state of the Escape key
// for platforms where it cannot be asked (forgotten when the application
// loses the keyboard focus), and wakes the wait for events when
// a key is pressed or the pointer moves over one of our windows outside a
// canvas, so that the Escape test runs at once.

namespace tk::qt {

void watchInput();
// Down, or pressed and released since the last call.
bool escapeSeenDown();

}  // namespace tk::qt
