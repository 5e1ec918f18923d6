#pragma once

// The widgets by number, for the parts of the backend that act on them.

#include "toolkit/toolkit.h"

class QWidget;

namespace tk::qt {

class Canvas;

Canvas* findCanvas(WidgetId widget);
QWidget* findAnyWidget(WidgetId widget);
// Whether a press on some canvas holds the pointer at the moment.
bool anyCanvasHoldsPointer();
// Shows the texts that wait for the end of a frame, before anything that
// lets the user look at them for long (a modal dialog, a menu).
void showPendingTexts();
void releaseWidgets();

}  // namespace tk::qt
