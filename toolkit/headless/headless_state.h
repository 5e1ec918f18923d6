#pragma once

// What the headless backend remembers: everything a screen would show,
// plus the scripted input and answers. Shared by the files of the backend.

#include <deque>
#include <map>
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
    int window = 0;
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
};

struct Window {
    Box inner;  // outer top-left corner, inner size
    std::string caption;
    bool shown = false;
    bool minimised = false;
};

struct MenuItem {
    int menu = 0;
    std::string caption;
    bool checked = false;
};

struct QueuedEvent {
    tk::Event event;
    tk::CanvasEventRecord values;
    std::string dropped;
    bool escape = false;
};

struct State {
    std::vector<std::string> arguments;
    std::string directory = "/";
    std::map<int, Window> windows;
    int lastWindow = -1;
    int activeWindow = -1;
    std::map<int, Widget> widgets;
    int focus = -1;
    std::set<int> menus;
    std::map<int, MenuItem> items;            // by command
    std::set<std::pair<int, int>> menuItems;  // (menu, command)
    std::map<std::pair<int, char>, int> shortcuts;
    std::deque<QueuedEvent> queue;
    QueuedEvent current;
    bool escapeDown = false;
    int buttons = 0;
    std::deque<tk::FileChoice> fileAnswers;
    std::deque<int> popupAnswers;
    std::vector<DialogCall> dialogs;
    int popups = 0;
    std::set<std::pair<bool, int>> failingDrawings;
    std::set<int> failingWindows;
    std::set<int> failingMenus;
    std::vector<Message> messages;
};

State& state();
Widget* findWidget(int number);

}  // namespace headless::detail
