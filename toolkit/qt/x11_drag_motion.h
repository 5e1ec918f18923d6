#pragma once

// While a canvas holds the pointer, the X server's pointer motion goes
// straight to it. Qt's own delivery of a move (its platform event, the
// widget under the pointer, a QMouseEvent through the application's
// filters) costs more than the drawing the move makes; a stroke is made of
// such moves. Everything else, the press and release among them, keeps
// Qt's way.

namespace tk::qt {

class Canvas;

// From now until the canvas lets go, its window's motion events on X11 are
// the canvas's. Nothing on other platforms.
void takeDragMotion(Canvas& canvas);
void endDragMotion(const Canvas& canvas);

}  // namespace tk::qt
