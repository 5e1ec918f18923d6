/*
 * Lays out the main window as constant tables of widget descriptions and turns such tables into
 * toolkit widgets. Each table is handed out as a span by an accessor, and createWidgets walks the
 * span it is given, passing each row to createWidget, which picks the toolkit call by the row's
 * kind. The tables are static, so the spans stay valid for the whole run. Opening the window is a
 * separate call that creates no widgets.
 */
#include "shell/main_window.h"

#include "shell/numbers.h"
#include "shell/toolkit.h"

namespace {

// Boxes are x, y, width, height. The check box is 20 wide at x 0, so it ends where the labels and
// sliders begin.
constexpr WidgetSpec rangeGroup[] = {
    {gridCanvas, WidgetKind::Canvas, {0, 0, 260, 260}, "", ""},
    {rangeBeginLabel, WidgetKind::Label, {20, 260, 255, 20}, "Begin range:0", ""},
    {rangeBeginSlider, WidgetKind::Slider, {20, 280, 255, 30}, "", ""},
    {rangeEndLabel, WidgetKind::Label, {20, 310, 255, 20}, "End range:0", ""},
    {rangeEndSlider, WidgetKind::Slider, {20, 330, 255, 30}, "", ""},
    {rangeCheck, WidgetKind::CheckBox, {0, 310, 20, 20}, "", "Enable range"},
};

// Four buttons of 32 fill 262 to 390, exactly the width of the editor canvas, whose lower edge is
// at y 128.
constexpr WidgetSpec shiftGroup[] = {
    {shiftLeftButton, WidgetKind::PushButton, {262, 128, 32, 20}, "<", "shift left"},
    {shiftUpButton, WidgetKind::PushButton, {294, 128, 32, 20}, "^", "shift up"},
    {shiftDownButton, WidgetKind::PushButton, {326, 128, 32, 20}, "v", "shift down"},
    {shiftRightButton, WidgetKind::PushButton, {358, 128, 32, 20}, ">", "shift right"},
};

constexpr WidgetSpec dataGroup[] = {
    {dataField, WidgetKind::TextField, {262, 148, 128, 40}, "", "Data for char"},
};

constexpr WidgetSpec editorGroup[] = {
    {editorCanvas, WidgetKind::Canvas, {262, 0, 128, 128}, "", ""},
};

void createWidget(const WidgetSpec& spec) {
    switch (spec.kind) {
        case WidgetKind::Canvas: {
            // The grid has a sunken border around its 256 x 256 drawing area
            // and takes the focus when clicked; the editor has neither.
            const bool grid = spec.number == gridCanvas;
            tk::createCanvas(spec.number, spec.box, tk::CanvasOptions{grid, grid});
            break;
        }
        case WidgetKind::Label: tk::createLabel(spec.number, spec.box, spec.text); break;
        // Sliders, canvases and text fields ignore the row's text.
        case WidgetKind::Slider: tk::createSlider(spec.number, spec.box, 0, 255); break;
        case WidgetKind::CheckBox: tk::createCheckBox(spec.number, spec.box, spec.text); break;
        case WidgetKind::PushButton: tk::createPushButton(spec.number, spec.box, spec.text); break;
        case WidgetKind::TextField: tk::createTextField(spec.number, spec.box); break;
    }
    if (!spec.tooltip.empty()) tk::setTooltip(spec.number, spec.tooltip);
}

}  // namespace

std::span<const WidgetSpec> rangeWidgets() { return rangeGroup; }
std::span<const WidgetSpec> shiftButtons() { return shiftGroup; }
std::span<const WidgetSpec> dataFieldWidget() { return dataGroup; }
std::span<const WidgetSpec> editorWidget() { return editorGroup; }

bool openMainWindow(std::string_view caption) {
    return tk::openWindow(mainWindow, 0, 0, 640, 480, caption, tk::WindowOptions{true, false, true});
}

void createWidgets(std::span<const WidgetSpec> widgets) {
    for (const WidgetSpec& spec : widgets) createWidget(spec);
}
