#pragma once

#include <span>
#include <string_view>

#include "toolkit/raster.h"

enum class WidgetKind { Canvas, Label, Slider, CheckBox, PushButton, TextField };

struct WidgetPlace {
    int number;
    WidgetKind kind;
    Box box;
    std::string_view text;
    std::string_view tooltip;
};

// The widgets of the main window in the groups in which start-up creates
// them; positions are from the top-left corner of the inner area.
std::span<const WidgetPlace> rangeWidgets();  // the grid, the range labels, sliders and check box
std::span<const WidgetPlace> shiftButtons();
std::span<const WidgetPlace> dataFieldWidget();
std::span<const WidgetPlace> editorWidget();

// Opens the main window, 640 x 480 inside, centred.
bool openMainWindow(std::string_view caption);
// Creates each widget and sets its tooltip right after it.
void createWidgets(std::span<const WidgetPlace> widgets);
