/*
 * Keeps one table from widget numbers to Qt widgets and carries out the toolkit's widget calls
 * through it. A create function takes the window's client area as parent, makes the Qt widget,
 * connects its signal where events are wanted and hands it to add(), which places, shows and
 * records it. Later calls look the number up, mostly together with the kind they expect, and do
 * nothing or give a neutral answer when no such widget is left. What the user does travels the
 * other way, as events queued under the widget's number.
 */
#include "toolkit/qt/qt_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <map>

#include "toolkit/backend_hooks.h"
#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_text_field.h"
#include "toolkit/qt/qt_windows.h"

namespace tk::qt {
namespace {

enum class Kind { Canvas, Label, Slider, CheckBox, PushButton, TextField };

// The kind decides which class the pointer is cast to, without any check at run time, so it must
// match the class that was created.
struct Entry {
    Kind kind;
    QPointer<QWidget> widget;  // destroyed with its window
};

// An entry stays after Qt has destroyed its widget; only its QPointer turns null. Code that walks
// the table must therefore expect null widgets.
std::map<WidgetId, Entry>& widgets() {
    static std::map<WidgetId, Entry> all;
    return all;
}

QWidget* find(WidgetId widget, Kind kind) {
    const auto found = widgets().find(widget);
    if (found == widgets().end() || found->second.kind != kind) return nullptr;
    return found->second.widget.data();
}

// The cast is unchecked: W must be the class created for that kind or a base of it, as
// QAbstractButton is for both push buttons and check boxes. An unknown number, another kind and a
// destroyed widget all give nullptr.
template <typename W>
W* as(WidgetId widget, Kind kind) {
    return static_cast<W*>(find(widget, kind));
}

// New widgets go into the client area of the window they name.
QWidget* newParent(WindowId window) {
    TopWindow* top = findWindow(window);
    return top == nullptr ? nullptr : top->client();
}

// A number that is used again loses its earlier widget first, whatever its kind, so two widgets
// never answer to one number. Deleting does nothing if that widget has already gone with its
// window.
void add(WidgetId widget, Kind kind, QWidget* created, Box outer) {
    const auto old = widgets().find(widget);
    if (old != widgets().end()) delete old->second.widget.data();
    if (kind == Kind::Canvas) {
        static_cast<Canvas*>(created)->placeOuter(outer);
    } else {
        created->setGeometry(outer.left, outer.top, outer.width, outer.height);
    }
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    created->show();
    widgets()[widget] = {kind, created};
}

// A slider's event carries its new position, a check box's its tick.
void raiseWidgetEvent(WidgetId widget, int position = 0, bool checked = false) {
    Event event = widgetEvent(widget, CanvasEvent::Other);
    event.position = position;
    event.checked = checked;
    queueEvent(std::move(event));
}

}  // namespace

Canvas* findCanvas(WidgetId widget) { return as<Canvas>(widget, Kind::Canvas); }

QWidget* findAnyWidget(WidgetId widget) {
    const auto found = widgets().find(widget);
    return found == widgets().end() ? nullptr : found->second.widget.data();
}

bool anyCanvasHoldsPointer() {
    return std::any_of(widgets().begin(), widgets().end(), [](const auto& entry) {
        const Canvas* canvas =
            entry.second.kind == Kind::Canvas ? static_cast<Canvas*>(entry.second.widget.data()) : nullptr;
        return canvas != nullptr && canvas->holdsPointer();
    });
}

void showPendingTexts() {
    for (auto& [number, entry] : widgets()) {
        if (entry.kind == Kind::TextField && entry.widget != nullptr)
            static_cast<TextField*>(entry.widget.data())->showPendingText();
    }
}

// Works before or after the windows are destroyed: widgets that went with their window are null
// here, and a widget deleted here takes itself off its parent, which then does not delete it
// again.
void releaseWidgets() {
    for (auto& [number, entry] : widgets()) delete entry.widget.data();
    widgets().clear();
}

// Whoever looks at a widget from our side sees the newest text.
QWidget* widget(WidgetId widget) {
    if (auto* field = as<TextField>(widget, Kind::TextField)) field->showPendingText();
    return findAnyWidget(widget);
}

}  // namespace tk::qt

namespace tk {

using qt::Kind;

bool createCanvas(WindowId window, WidgetId widget, Box outer, CanvasOptions options) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    qt::add(widget, Kind::Canvas, new qt::Canvas(widget, options, parent), outer);
    return true;
}

bool createLabel(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    auto* label = new QLabel(qt::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    qt::add(widget, Kind::Label, label, outer);
    return true;
}

bool createSlider(WindowId window, WidgetId widget, Box outer, int minimum, int maximum) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Set before the signal is connected, because a range that excludes Qt's starting value of 0
    // moves the slider: 5 to 10 puts it at 5, and that must not reach the program as a user's
    // move.
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    // A tick at each sixteenth of the positions: 0 to 255 gives 256 / 16 = 16. A short range such
    // as 0 to 10 gives 11 / 16 = 0, which is raised to 1, since Qt takes 0 as leave to choose the
    // spacing itself.
    slider->setTickInterval(std::max(1, (maximum - minimum + 1) / 16));
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [widget](int position) { qt::raiseWidgetEvent(widget, position); });
    qt::add(widget, Kind::Slider, slider, outer);
    return true;
}

bool createCheckBox(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    auto* box = new QCheckBox(qt::fromUtf8(text), parent);
    // clicked comes from the user's action and carries the new tick; setChecked() does not emit
    // it.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [widget](bool checked) { qt::raiseWidgetEvent(widget, 0, checked); });
    qt::add(widget, Kind::CheckBox, box, outer);
    return true;
}

bool createPushButton(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    auto* button = new QPushButton(qt::fromUtf8(text), parent);
    QObject::connect(button, &QPushButton::clicked, button, [widget] { qt::raiseWidgetEvent(widget); });
    qt::add(widget, Kind::PushButton, button, outer);
    return true;
}

bool createTextField(WindowId window, WidgetId widget, Box outer) {
    QWidget* parent = qt::newParent(window);
    if (parent == nullptr) return false;
    qt::add(widget, Kind::TextField, new qt::TextField(parent), outer);
    return true;
}

// A number has one kind, so at most one of these lookups succeeds; canvases and sliders ignore the
// call. A text field may show the text later, when its pending text is brought up.
void setWidgetText(WidgetId widget, std::string_view text) {
    const QString shown = qt::fromUtf8(text);
    if (auto* label = qt::as<QLabel>(widget, Kind::Label)) label->setText(shown);
    if (auto* button = qt::as<QAbstractButton>(widget, Kind::PushButton)) button->setText(shown);
    if (auto* box = qt::as<QAbstractButton>(widget, Kind::CheckBox)) box->setText(shown);
    if (auto* field = qt::as<qt::TextField>(widget, Kind::TextField)) field->setTextSoon(shown);
}

void setTooltip(WidgetId widget, std::string_view text) {
    if (QWidget* found = qt::findAnyWidget(widget)) found->setToolTip(qt::fromUtf8(text));
}

void setFocus(WidgetId widget) {
    if (QWidget* found = qt::findAnyWidget(widget)) found->setFocus(Qt::OtherFocusReason);
}

void resizeWidget(WidgetId widget, Box outer) {
    // A canvas takes the box as its drawing area here, while add() passes it to placeOuter(). For
    // the other kinds both calls set the same plain geometry.
    if (qt::Canvas* canvas = qt::findCanvas(widget)) {
        canvas->placeDrawingArea(outer);
    } else if (QWidget* found = qt::findAnyWidget(widget)) {
        found->setGeometry(outer.left, outer.top, outer.width, outer.height);
    }
}

void setCanvasScale(WidgetId widget, int factor) {
    if (qt::Canvas* canvas = qt::findCanvas(widget)) canvas->setScale(factor);
}

// A missing slider gives 0, which the caller cannot tell from a slider standing at 0.
int sliderPosition(WidgetId widget) {
    const auto* slider = qt::as<QSlider>(widget, Kind::Slider);
    return slider == nullptr ? 0 : slider->value();
}

void setSliderPosition(WidgetId widget, int position) {
    auto* slider = qt::as<QSlider>(widget, Kind::Slider);
    if (slider == nullptr) return;
    // Without the blocker setValue() would emit valueChanged and queue an event as if the user had
    // moved the slider. Qt also bounds the value: 300 on a range of 0 to 255 reads back as 255.
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

bool isChecked(WidgetId widget) {
    const auto* box = qt::as<QCheckBox>(widget, Kind::CheckBox);
    return box != nullptr && box->isChecked();
}

void setChecked(WidgetId widget, bool checked) {
    auto* box = qt::as<QCheckBox>(widget, Kind::CheckBox);
    if (box == nullptr) return;
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

}  // namespace tk

namespace tk::backend {

Raster* canvasRaster(WidgetId widget) {
    qt::Canvas* canvas = qt::findCanvas(widget);
    return canvas == nullptr ? nullptr : &canvas->raster();
}

void presentCanvas(WidgetId widget, const Damage& damage) {
    if (qt::Canvas* canvas = qt::findCanvas(widget)) canvas->repaintDamage(damage);
}

// Nothing holds drawing back here, whatever the arguments.
bool drawingMayStart(bool, int) { return true; }

}  // namespace tk::backend
