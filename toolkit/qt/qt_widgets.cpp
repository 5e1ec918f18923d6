#include "toolkit/qt/qt_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <map>

#include "toolkit/backend_hooks.h"
#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_windows.h"

namespace tk::qt {
namespace {

enum class Kind { Canvas, Label, Slider, CheckBox, PushButton, TextField };

struct Entry {
    Kind kind;
    QPointer<QWidget> widget;  // destroyed with its window
};

std::map<WidgetId, Entry>& widgets() {
    static std::map<WidgetId, Entry> all;
    return all;
}

QWidget* find(WidgetId widget, Kind kind) {
    const auto found = widgets().find(widget);
    if (found == widgets().end() || found->second.kind != kind) return nullptr;
    return found->second.widget.data();
}

template <typename W>
W* as(WidgetId widget, Kind kind) {
    return static_cast<W*>(find(widget, kind));
}

// New widgets go into the client area of the window opened last.
QWidget* newParent() {
    TopWindow* window = lastOpenedWindow();
    return window == nullptr ? nullptr : window->client();
}

void add(WidgetId widget, Kind kind, QWidget* created, Box outer) {
    const auto old = widgets().find(widget);
    if (old != widgets().end()) delete old->second.widget.data();
    if (kind == Kind::Canvas) {
        static_cast<Canvas*>(created)->placeOuter(outer);
    } else {
        created->setGeometry(outer.left, outer.top, outer.width, outer.height);
    }
    created->show();
    widgets()[widget] = {kind, created};
}

// Ends as setPlainText does: the text, default formats, the cursor at the
// start, no undo history. Building a new document and laying it out costs
// as much as the rest of a painting move together, and a redraw of the
// editor sets the row listing each time: a field that already shows the
// text is left alone, and otherwise only the characters that differ are
// replaced in the document it has.
void replaceFieldText(QTextEdit& field, const QString& text) {
    const QString old = field.toPlainText();
    if (old == text) return;
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
        ++suffix;
    }
    QTextDocument* document = field.document();
    document->setUndoRedoEnabled(false);
    QTextCursor edit(document);
    edit.setPosition(static_cast<int>(prefix));
    edit.setPosition(static_cast<int>(old.size() - suffix), QTextCursor::KeepAnchor);
    edit.insertText(text.mid(prefix, text.size() - prefix - suffix));
    document->setUndoRedoEnabled(true);
    if (field.textCursor().position() != 0 || field.textCursor().hasSelection())
        field.setTextCursor(QTextCursor(document));
}

void raiseWidgetEvent(WidgetId widget) { queueEvent(widgetEvent(widget, CanvasEvent::Other)); }

QTextEdit* newTextField(QWidget* parent) {
    auto* field = new QTextEdit(parent);
    field->setAcceptRichText(false);
    field->setLineWrapMode(QTextEdit::NoWrap);
    field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = field->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    field->document()->setDefaultTextOption(option);
    return field;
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

void releaseWidgets() {
    for (auto& [number, entry] : widgets()) delete entry.widget.data();
    widgets().clear();
}

QWidget* widget(WidgetId widget) { return findAnyWidget(widget); }

}  // namespace tk::qt

namespace tk {

using qt::Kind;

bool createCanvas(WidgetId widget, Box outer, CanvasOptions options) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    qt::add(widget, Kind::Canvas, new qt::Canvas(widget, options, parent), outer);
    return true;
}

bool createLabel(WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    auto* label = new QLabel(qt::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    qt::add(widget, Kind::Label, label, outer);
    return true;
}

bool createSlider(WidgetId widget, Box outer, int minimum, int maximum) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(std::max(1, (maximum - minimum + 1) / 16));
    QObject::connect(slider, &QSlider::valueChanged, slider, [widget] { qt::raiseWidgetEvent(widget); });
    qt::add(widget, Kind::Slider, slider, outer);
    return true;
}

bool createCheckBox(WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    auto* box = new QCheckBox(qt::fromUtf8(text), parent);
    QObject::connect(box, &QCheckBox::clicked, box, [widget] { qt::raiseWidgetEvent(widget); });
    qt::add(widget, Kind::CheckBox, box, outer);
    return true;
}

bool createPushButton(WidgetId widget, Box outer, std::string_view text) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    auto* button = new QPushButton(qt::fromUtf8(text), parent);
    QObject::connect(button, &QPushButton::clicked, button, [widget] { qt::raiseWidgetEvent(widget); });
    qt::add(widget, Kind::PushButton, button, outer);
    return true;
}

bool createTextField(WidgetId widget, Box outer) {
    QWidget* parent = qt::newParent();
    if (parent == nullptr) return false;
    qt::add(widget, Kind::TextField, qt::newTextField(parent), outer);
    return true;
}

void setWidgetText(WidgetId widget, std::string_view text) {
    const QString shown = qt::fromUtf8(text);
    if (auto* label = qt::as<QLabel>(widget, Kind::Label)) label->setText(shown);
    if (auto* button = qt::as<QAbstractButton>(widget, Kind::PushButton)) button->setText(shown);
    if (auto* box = qt::as<QAbstractButton>(widget, Kind::CheckBox)) box->setText(shown);
    auto* field = qt::as<QTextEdit>(widget, Kind::TextField);
    if (field != nullptr) qt::replaceFieldText(*field, shown);
}

void setTooltip(WidgetId widget, std::string_view text) {
    if (QWidget* found = qt::findAnyWidget(widget)) found->setToolTip(qt::fromUtf8(text));
}

void setFocus(WidgetId widget) {
    if (QWidget* found = qt::findAnyWidget(widget)) found->setFocus(Qt::OtherFocusReason);
}

void resizeWidget(WidgetId widget, Box outer) {
    if (qt::Canvas* canvas = qt::findCanvas(widget)) {
        canvas->placeDrawingArea(outer);
    } else if (QWidget* found = qt::findAnyWidget(widget)) {
        found->setGeometry(outer.left, outer.top, outer.width, outer.height);
    }
}

int sliderPosition(WidgetId widget) {
    const auto* slider = qt::as<QSlider>(widget, Kind::Slider);
    return slider == nullptr ? 0 : slider->value();
}

void setSliderPosition(WidgetId widget, int position) {
    auto* slider = qt::as<QSlider>(widget, Kind::Slider);
    if (slider == nullptr) return;
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

bool isChecked(WidgetId widget) {
    const auto* box = qt::as<QCheckBox>(widget, Kind::CheckBox);
    return box != nullptr && box->isChecked();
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

bool drawingMayStart(bool, int) { return true; }

}  // namespace tk::backend
