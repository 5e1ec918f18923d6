#pragma once

#include <span>
#include <string_view>

#include "toolkit/raster.h"
#include "toolkit/toolkit.h"

enum class WidgetKind { Canvas, Label, Slider, CheckBox, PushButton, TextField };

struct WidgetPlace {
    tk::WidgetId number;
    WidgetKind kind;
    Box box;
    std::string_view text;
    std::string_view tooltip;
    tk::CommandId command = tk::noCommand;  // the command a push button raises
};

// The widgets of the main window in the groups in which start-up creates
// them; positions are from the top-left corner of the inner area.
std::span<const WidgetPlace> rangeWidgets();  // the grid, the range labels, sliders and check box
std::span<const WidgetPlace> shiftButtons();
std::span<const WidgetPlace> dataFieldWidget();
std::span<const WidgetPlace> editorWidget();

// The command of a push button, noCommand for any other widget.
tk::CommandId buttonCommand(tk::WidgetId widget);

// Opens the main window, 640 x 480 inside, centred.
bool openMainWindow(std::string_view caption);
// Creates each widget and sets its tooltip right after it.
void createWidgets(std::span<const WidgetPlace> widgets);
