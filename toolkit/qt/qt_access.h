#pragma once

// Access to the Qt objects behind the toolkit's numbers, so that Qt tests
// can drive the real widgets. The program itself never uses it.

#include <cstddef>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tk::qt {

QWidget* windowWidget(int window);  // the top-level window, nullptr if none
QWidget* windowClient(int window);  // its client area, below the menu bar
QWidget* widget(int widget);
QMenuBar* menuBar(int menu);  // nullptr for a pop-up menu
QMenu* popupMenu(int menu);   // nullptr for a menu bar
QAction* menuAction(int menu, int command);
std::size_t queuedEventCount();

}  // namespace tk::qt
