#pragma once

// Access to the Qt objects behind the toolkit's numbers, so that Qt tests
// can drive the real widgets. The program itself never uses it.

#include <cstddef>

#include "toolkit/toolkit.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tk::qt {

QWidget* windowWidget(WindowId window);  // the top-level window, nullptr if none
QWidget* windowClient(WindowId window);  // its client area, below the menu bar
QWidget* widget(WidgetId widget);
QMenuBar* menuBar(MenuId menu);  // nullptr for a pop-up menu
QMenu* popupMenu(MenuId menu);   // nullptr for a menu bar
QAction* menuAction(MenuId menu, CommandId command);
std::size_t queuedEventCount();

}  // namespace tk::qt
