/*
 * Gives the editor's sources one shared set of toolkit ids, each declared with the id type of its
 * kind. A number has to be unique only within its kind: 0 names a window, a widget, a menu and an
 * image at once.
 */
#pragma once

// The fixed numbers by which the editor's windows, widgets, menus and images
// are known to the toolkit.

#include "toolkit/toolkit.h"

constexpr tk::WindowId mainWindow{0};
constexpr tk::WindowId mapWindow{1};
constexpr tk::WindowId browserWindow{4};

constexpr tk::WidgetId gridCanvas{0};
constexpr tk::WidgetId editorCanvas{1};
constexpr tk::WidgetId mapCanvas{2};
constexpr tk::WidgetId dataField{3};
constexpr tk::WidgetId rangeCheck{4};
constexpr tk::WidgetId rangeBeginSlider{5};
constexpr tk::WidgetId rangeEndSlider{6};
constexpr tk::WidgetId rangeBeginLabel{7};
constexpr tk::WidgetId rangeEndLabel{8};
constexpr tk::WidgetId shiftLeftButton{9};
constexpr tk::WidgetId shiftRightButton{10};
constexpr tk::WidgetId shiftUpButton{11};
constexpr tk::WidgetId shiftDownButton{12};
constexpr tk::WidgetId positionLabel{13};
// "Find in Binary...".
constexpr tk::WidgetId browserCanvas{40};
constexpr tk::WidgetId browserOffsetLabel{41};
constexpr tk::WidgetId browserSlider{42};
constexpr tk::WidgetId browserLsbCheck{43};
constexpr tk::WidgetId browserInvertCheck{44};
constexpr tk::WidgetId browserCandidatesButton{45};
constexpr tk::WidgetId browserTakeButton{46};

constexpr tk::MenuId mainMenu{0};
constexpr tk::MenuId rangePopup{2};

constexpr tk::ImageId gridImage{0};
// Holds the dragged glyph only while one drag feedback is drawn: it is cut from gridImage and
// freed again right after.
constexpr tk::ImageId dragImage{1};
