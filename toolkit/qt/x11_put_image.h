#pragma once

// Sends rectangles of a window's backing store picture to its X11 window
// as PutImage requests of their own, where Qt's flush would first copy them
// into a server-side pixmap and from there onto the window.

#include <QImage>
#include <QRect>
#include <vector>

class QWindow;

namespace tk::qt {

// Whether the window is an X11 window whose pixels are our 0xFFRRGGBB
// words as they lie in memory: a 24-bit TrueColor visual (no alpha) with
// red, green and blue where our words have them, 32 bits a pixel, and a
// server that takes pixels least significant byte first.
bool x11WindowTakesOurWords(QWindow& window);
// Puts the rectangles (device pixels) of the picture onto the window and
// flushes the connection. False, with nothing sent, when the window does
// not take our words or a rectangle is too large for one request.
bool putToX11Window(QWindow& window, const QImage& picture, const std::vector<QRect>& rects);

}  // namespace tk::qt
