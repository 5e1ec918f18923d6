#pragma once

// What the headless backend remembers: everything a screen would show,
// plus the scripted input and answers. Shared by the files of the backend.

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/canvas_input.h"
#include "toolkit/headless/headless_control.h"
#include "toolkit/toolkit.h"

namespace headless::detail {

enum class Kind { Canvas, Label, Slider, CheckBox, PushButton, TextField };

struct Widget {
    Kind kind = Kind::Label;
    tk::WindowId window{};
    Box box;
    std::string text;
    std::string tooltip;
    int position = 0;
    int minimum = 0;
    int maximum = 0;
    bool checked = false;
    bool acceptsDrop = false;
    tk::CanvasOptions canvasOptions;
    Raster backBuffer;
    tk::CanvasInputState input;
    int scale = 1;               // a canvas's factor of enlargement on screen
    std::vector<Box> presented;  // what drawings showed since the last look
};

struct Window {
    Box inner;  // outer top-left corner, inner size
    std::string caption;
    bool shown = false;
    bool minimised = false;
};

struct MenuItem {
    tk::MenuId menu{};
    std::string caption;
    bool checked = false;
    bool enabled = true;
};

struct QueuedEvent {
    tk::Event event;
    bool escape = false;  // whether Escape is down once the wait returns it
};

struct State {
    std::vector<std::string> arguments;
    std::string directory = "/";
    std::string displayProblem;
    std::map<tk::WindowId, Window> windows;
    tk::WindowId activeWindow = tk::noWindow;
    Box screenArea{0, 0, 1280, 1024};
    std::map<tk::WidgetId, Widget> widgets;
    tk::WidgetId focus = tk::noWidget;
    std::set<tk::MenuId> menus;
    std::set<tk::MenuId> menuBars;
    std::map<tk::CommandId, MenuItem> items;                   // by command
    std::set<std::pair<tk::MenuId, tk::CommandId>> menuItems;  // (menu, command)
    std::map<std::pair<tk::WindowId, char>, tk::CommandId> shortcuts;
    std::map<std::pair<tk::WindowId, char>, tk::CommandId> shiftShortcuts;
    std::optional<tk::ClipboardForms> clipboard;  // kept in memory, like a system clipboard of one program
    std::deque<QueuedEvent> queue;
    bool escapeDown = false;
    bool shift = false;
    int buttons = 0;
    int timerInterval = 0;  // milliseconds; 0 while the timer is stopped
    std::deque<tk::FileChoice> fileAnswers;
    std::deque<tk::CommandId> popupAnswers;
    std::vector<DialogCall> dialogs;
    std::deque<std::optional<std::string>> inputAnswers;
    std::vector<InputDialogCall> inputDialogs;
    int popups = 0;
    std::deque<bool> questionAnswers;
    std::vector<Message> questions;
    std::deque<std::optional<std::size_t>> pictureListAnswers;
    std::vector<PictureListCall> pictureLists;
    std::set<std::pair<bool, int>> failingDrawings;  // (on an image, its number)
    std::set<tk::WindowId> failingWindows;
    std::set<tk::MenuId> failingMenus;
    std::vector<Message> messages;
};

State& state();
Widget* findWidget(tk::WidgetId widget);

}  // namespace headless::detail
