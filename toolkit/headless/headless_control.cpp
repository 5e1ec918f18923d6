// The test side of the headless backend: scripted input goes through the
// same canvas rules as on screen and lands in the event queue.

#include "toolkit/headless/headless_control.h"

#include <algorithm>

#include "toolkit/headless/headless_state.h"

using headless::detail::findWidget;
using headless::detail::Kind;
using headless::detail::state;

namespace headless {

namespace {

void queue(tk::Event event, tk::CanvasEventRecord values = {}, std::string dropped = {}) {
    state().queue.push_back({event, values, std::move(dropped), state().escapeDown});
}

void queueCanvasEvents(int canvas, const tk::CanvasEvents& events) {
    for (int i = 0; i < events.count; ++i) {
        queue(tk::Event{tk::EventKind::Widget, canvas, events.events[i].type}, events.events[i]);
    }
}

detail::Widget* canvasWidget(int canvas) {
    auto* widget = findWidget(canvas);
    return widget != nullptr && widget->kind == Kind::Canvas ? widget : nullptr;
}

}  // namespace

void reset() { state() = detail::State{}; }

void pressButton(int canvas, int button, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    state().buttons |= button;
    if (widget->canvasOptions.focusOnClick) state().focus = canvas;
    queueCanvasEvents(canvas, tk::translatePress(widget->input, button, x, y, state().buttons));
}

void releaseButton(int canvas, int button, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    state().buttons &= ~button;
    queueCanvasEvents(canvas, tk::translateRelease(widget->input, button, x, y, state().buttons));
}

void movePointer(int canvas, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    queueCanvasEvents(canvas, tk::translateMove(widget->input, x, y, state().buttons));
}

void enterCanvas(int canvas) {
    if (auto* widget = canvasWidget(canvas)) tk::noteEnter(widget->input);
}

void releaseKey(int key, bool autoRepeat) {
    const int focus = state().focus;
    if (canvasWidget(focus) == nullptr) return;
    queueCanvasEvents(focus, tk::translateKeyRelease(key, autoRepeat, 0, 0, state().buttons));
}

void click(int canvas, int button, int x, int y) {
    pressButton(canvas, button, x, y);
    releaseButton(canvas, button, x, y);
}

void moveSlider(int slider, int position) {
    auto* widget = findWidget(slider);
    if (widget == nullptr || widget->kind != Kind::Slider) return;
    widget->position = std::clamp(position, widget->minimum, widget->maximum);
    queue(tk::Event{tk::EventKind::Widget, slider, tk::CanvasEvent::Other});
}

void clickButton(int widget) {
    auto* found = findWidget(widget);
    if (found == nullptr) return;
    if (found->kind == Kind::CheckBox) found->checked = !found->checked;
    queue(tk::Event{tk::EventKind::Widget, widget, tk::CanvasEvent::Other});
}

void chooseMenu(int command) {
    if (state().items.count(command) == 0) return;
    queue(tk::Event{tk::EventKind::Menu, command, tk::CanvasEvent::Other});
}

void pressShortcut(char letter) {
    const auto found = state().shortcuts.find({state().activeWindow, letter});
    if (found == state().shortcuts.end()) return;
    queue(tk::Event{tk::EventKind::Menu, found->second, tk::CanvasEvent::Other});
}

void closeWindow(int window) { queue(tk::Event{tk::EventKind::CloseWindow, window, tk::CanvasEvent::Other}); }

void dropFiles(int widget, const std::string& names) {
    auto* found = findWidget(widget);
    if (found == nullptr || !found->acceptsDrop) return;
    queue(tk::Event{tk::EventKind::FilesDropped, widget, tk::CanvasEvent::Other}, {}, names);
}

void setActiveWindow(int window) { state().activeWindow = window; }

void queueEvent(tk::Event event, tk::CanvasEventRecord values) { queue(event, values); }

void setEscapeDown(bool down) { state().escapeDown = down; }

void queueNothing() { queue(tk::Event{}); }

void answerFileDialog(const std::string& name, int filterIndex) { state().fileAnswers.push_back({name, filterIndex}); }

void answerPopupMenu(int command) { state().popupAnswers.push_back(command); }

void clearDialogAnswers() {
    state().fileAnswers.clear();
    state().popupAnswers.clear();
}

const std::vector<DialogCall>& dialogCalls() { return state().dialogs; }
int popupMenuCount() { return state().popups; }

void failDrawing(bool onImage, int number, bool fail) {
    if (fail) {
        state().failingDrawings.insert({onImage, number});
    } else {
        state().failingDrawings.erase({onImage, number});
    }
}

void failWindowOpen(int window, bool fail) {
    if (fail) {
        state().failingWindows.insert(window);
    } else {
        state().failingWindows.erase(window);
    }
}

void failMenuCreate(int menu, bool fail) {
    if (fail) {
        state().failingMenus.insert(menu);
    } else {
        state().failingMenus.erase(menu);
    }
}

const std::vector<Message>& messages() { return state().messages; }
void clearMessages() { state().messages.clear(); }

bool windowExists(int window) { return state().windows.count(window) != 0; }

namespace {

const detail::Window* findWindow(int window) {
    const auto found = state().windows.find(window);
    return found == state().windows.end() ? nullptr : &found->second;
}

}  // namespace

bool windowShown(int window) {
    const auto* found = findWindow(window);
    return found != nullptr && found->shown;
}

bool windowMinimised(int window) {
    const auto* found = findWindow(window);
    return found != nullptr && found->minimised;
}

void setWindowMinimised(int window, bool minimised) {
    const auto found = state().windows.find(window);
    if (found != state().windows.end()) found->second.minimised = minimised;
}

std::string windowCaption(int window) {
    const auto* found = findWindow(window);
    return found == nullptr ? std::string() : found->caption;
}

Box windowInnerBox(int window) {
    const auto* found = findWindow(window);
    return found == nullptr ? Box{} : found->inner;
}

bool widgetExists(int widget) { return findWidget(widget) != nullptr; }

std::string widgetText(int widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? std::string() : found->text;
}

std::string widgetTooltip(int widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? std::string() : found->tooltip;
}

Box widgetBox(int widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? Box{} : found->box;
}

int widgetWindow(int widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? -1 : found->window;
}

int focusWidget() { return state().focus; }

bool acceptsDrop(int widget) {
    const auto* found = findWidget(widget);
    return found != nullptr && found->acceptsDrop;
}

const Raster* canvasRaster(int widget) {
    const auto* found = canvasWidget(widget);
    return found == nullptr ? nullptr : &found->backBuffer;
}

Colour canvasPixel(int widget, int x, int y) { return colourOf(canvasRaster(widget)->at(x, y)); }

Colour imagePixel(int image, int x, int y) { return colourOf(tk::imageRaster(image)->at(x, y)); }

bool menuExists(int menu) { return state().menus.count(menu) != 0; }

bool menuHasItem(int menu, int command) { return state().menuItems.count({menu, command}) != 0; }

std::string menuItemCaption(int command) {
    const auto found = state().items.find(command);
    return found == state().items.end() ? std::string() : found->second.caption;
}

bool itemChecked(int command) {
    const auto found = state().items.find(command);
    return found != state().items.end() && found->second.checked;
}

int shortcutCommand(int window, char letter) {
    const auto found = state().shortcuts.find({window, letter});
    return found == state().shortcuts.end() ? -1 : found->second;
}

}  // namespace headless
