#pragma once

// The widgets by number, for the parts of the backend that act on them.

class QWidget;

namespace tk::qt {

class Canvas;

Canvas* findCanvas(int widget);
QWidget* findAnyWidget(int widget);
// Whether a press on some canvas holds the pointer at the moment.
bool anyCanvasHoldsPointer();
void releaseWidgets();

}  // namespace tk::qt
