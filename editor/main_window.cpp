/*
 * Describes the main window as constant tables, one row per widget, and builds the widgets from
 * them. Callers fetch a table as a span and pass it to createWidgets, which picks the toolkit call
 * by the row's kind. The widgets are made inside mainWindow, so openMainWindow comes first.
 * buttonCommand later reads the shift table again to turn a widget number into its command.
 */
#include "editor/main_window.h"

#include "editor/command_ids.h"
#include "editor/handles.h"
#include "toolkit/toolkit.h"

namespace {

constexpr WidgetPlace rangeGroup[] = {
    {gridCanvas, WidgetKind::Canvas, {0, 0, 260, 260}, "", ""},
    {rangeBeginLabel, WidgetKind::Label, {20, 260, 255, 20}, "Begin range:0", ""},
    {rangeBeginSlider, WidgetKind::Slider, {20, 280, 255, 30}, "", ""},
    {rangeEndLabel, WidgetKind::Label, {20, 310, 255, 20}, "End range:0", ""},
    {rangeEndSlider, WidgetKind::Slider, {20, 330, 255, 30}, "", ""},
    {rangeCheck, WidgetKind::CheckBox, {0, 310, 20, 20}, "", "Enable range"},
};

// Four buttons of 32 from x = 262 end at 390, the right edge of the editor canvas above them and
// of the data field below. A change to one width or position needs the others moved to match.
constexpr WidgetPlace shiftGroup[] = {
    {shiftLeftButton, WidgetKind::PushButton, {262, 128, 32, 20}, "<", "shift left", command::shiftLeft},
    {shiftUpButton, WidgetKind::PushButton, {294, 128, 32, 20}, "^", "shift up", command::shiftUp},
    {shiftDownButton, WidgetKind::PushButton, {326, 128, 32, 20}, "v", "shift down", command::shiftDown},
    {shiftRightButton, WidgetKind::PushButton, {358, 128, 32, 20}, ">", "shift right", command::shiftRight},
};

constexpr WidgetPlace dataGroup[] = {
    {dataField, WidgetKind::TextField, {262, 148, 128, 40}, "", "Data for char"},
};

constexpr WidgetPlace editorGroup[] = {
    {editorCanvas, WidgetKind::Canvas, {262, 0, 128, 128}, "", ""},
};

void createWidget(const WidgetPlace& place) {
    // There is no default case: a new WidgetKind creates nothing until it gets its own. The text
    // of a row is used for labels, check boxes and push buttons alone.
    switch (place.kind) {
        case WidgetKind::Canvas: {
            // The grid has a sunken border around its 256 x 256 drawing area
            // and takes the focus when clicked; the editor has neither.
            const bool grid = place.number == gridCanvas;
            tk::createCanvas(mainWindow, place.number, place.box, tk::CanvasOptions{grid, grid});
            break;
        }
        case WidgetKind::Label: tk::createLabel(mainWindow, place.number, place.box, place.text); break;
        case WidgetKind::Slider: tk::createSlider(mainWindow, place.number, place.box, 0, 255); break;
        case WidgetKind::CheckBox: tk::createCheckBox(mainWindow, place.number, place.box, place.text); break;
        case WidgetKind::PushButton: tk::createPushButton(mainWindow, place.number, place.box, place.text); break;
        case WidgetKind::TextField: tk::createTextField(mainWindow, place.number, place.box); break;
    }
    if (!place.tooltip.empty()) tk::setTooltip(place.number, place.tooltip);
}

}  // namespace

// These spans point at constexpr arrays that last for the whole run, so callers may keep them.
std::span<const WidgetPlace> rangeWidgets() { return rangeGroup; }
std::span<const WidgetPlace> shiftButtons() { return shiftGroup; }
std::span<const WidgetPlace> dataFieldWidget() { return dataGroup; }
std::span<const WidgetPlace> editorWidget() { return editorGroup; }

tk::CommandId buttonCommand(tk::WidgetId widget) {
    // Only the shift table is searched, so a push button added to another table would get
    // noCommand here.
    for (const WidgetPlace& place : shiftGroup) {
        if (place.number == widget) return place.command;
    }
    return tk::noCommand;
}

bool openMainWindow(std::string_view caption) {
    return tk::openWindow(mainWindow, 0, 0, 640, 480, caption, tk::WindowOptions{true, false, true});
}

void createWidgets(std::span<const WidgetPlace> widgets) {
    for (const WidgetPlace& place : widgets) createWidget(place);
}
