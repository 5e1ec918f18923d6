// The test side of the headless backend: scripted input goes through the
// same canvas rules as on screen and lands in the event queue.

#include "toolkit/headless/headless_control.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "toolkit/headless/headless_state.h"

using headless::detail::findWidget;
using headless::detail::Kind;
using headless::detail::state;

namespace headless {

namespace {

// Stores the Escape state of this moment beside the event, so a later setEscapeDown does not
// change events already waiting.
void queue(tk::Event event) { state().queue.push_back({std::move(event), state().escapeDown}); }

// Queues the records in order, so that a click follows its release. Only presses and releases pass
// the shift state; moves, keys and the middle button leave it false.
void queueCanvasEvents(tk::WidgetId canvas, const tk::CanvasEvents& events, bool shift = false) {
    for (int i = 0; i < events.count; ++i) {
        tk::Event event = tk::canvasEvent(canvas, events.events[i]);
        event.shift = shift;
        queue(std::move(event));
    }
}

// A text field with the focus keeps the keys of its own text editing, as on screen.
bool fieldKeepsKey(char letter, bool shift) {
    const auto* focused = findWidget(state().focus);
    if (focused == nullptr || focused->kind != Kind::TextField) return false;
    // Without shift the field keeps these six letters, with shift only Z. So with a text field
    // focused, S still reaches its menu command while C does not. Letters are compared in upper
    // case.
    constexpr std::string_view editingLetters = "ZYXCVA";
    return shift ? letter == 'Z' : editingLetters.find(letter) != std::string_view::npos;
}

void queueShortcut(const std::map<std::pair<tk::WindowId, char>, tk::CommandId>& shortcuts, char letter, bool shift) {
    // Shortcuts belong to a window: the same letter may stand for another command, or none, when a
    // different window is active.
    const auto found = shortcuts.find({state().activeWindow, letter});
    if (found == shortcuts.end() || fieldKeepsKey(letter, shift)) return;
    tk::Event event = tk::menuEvent(found->second);
    event.window = state().activeWindow;
    queue(std::move(event));
}

// Gives nullptr for a missing widget and for one of another kind, which is why scripted input to
// such a widget is silently ignored.
detail::Widget* canvasWidget(tk::WidgetId canvas) {
    auto* widget = findWidget(canvas);
    return widget != nullptr && widget->kind == Kind::Canvas ? widget : nullptr;
}

// Scripts give coordinates as shown on screen. At scale 3 the coordinate 10 falls on raster pixel
// 3, and -2 on pixel 0, since the division truncates toward zero.
int inRaster(const detail::Widget& canvas, int coordinate) { return tk::unscaled(coordinate, canvas.scale); }

}  // namespace

// Replaces everything at once: windows, widgets, queue, held buttons, scripted answers and the
// failures asked for.
void reset() { state() = detail::State{}; }

void pressButton(tk::WidgetId canvas, int button, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    // The button joins the held set first, because translatePress expects the set as it is after
    // the press.
    state().buttons |= button;
    // The focus moves before the events are queued, and keys released from now on go to this
    // canvas.
    if (widget->canvasOptions.focusOnClick) state().focus = canvas;
    queueCanvasEvents(
        canvas, tk::translatePress(widget->input, button, inRaster(*widget, x), inRaster(*widget, y), state().buttons),
        state().shift);
}

void releaseButton(tk::WidgetId canvas, int button, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    // Taken out before translating: only when the set has become empty does the release end the
    // hold on the pointer.
    state().buttons &= ~button;
    queueCanvasEvents(
        canvas,
        tk::translateRelease(widget->input, button, inRaster(*widget, x), inRaster(*widget, y), state().buttons),
        state().shift);
}

void pressMiddleButton(tk::WidgetId canvas, int x, int y) {
    const auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    // The middle button is not added to the held set, so the event carries just the other buttons
    // and no release is needed afterwards.
    queueCanvasEvents(canvas, tk::translateMiddlePress(inRaster(*widget, x), inRaster(*widget, y), state().buttons));
}

void movePointer(tk::WidgetId canvas, int x, int y) {
    auto* widget = canvasWidget(canvas);
    if (widget == nullptr) return;
    queueCanvasEvents(canvas,
                      tk::translateMove(widget->input, inRaster(*widget, x), inRaster(*widget, y), state().buttons));
}

void enterCanvas(tk::WidgetId canvas) {
    // Queues nothing by itself; the next movePointer on this canvas is reported as PointerEnter,
    // unless a press comes first.
    if (auto* widget = canvasWidget(canvas)) tk::noteEnter(widget->input);
}

void releaseKey(int key, bool autoRepeat) {
    const tk::WidgetId focus = state().focus;
    // Keys go to the widget with the focus and are dropped unless it is a canvas. The event's
    // pointer is 0, 0, as a script gives no position with a key.
    if (canvasWidget(focus) == nullptr) return;
    queueCanvasEvents(focus, tk::translateKeyRelease(key, autoRepeat, 0, 0, state().buttons));
}

void pressKey(int key, const std::string& text) {
    const auto* widget = canvasWidget(state().focus);
    // Only a canvas that asked for text gets KeyDown; the others see nothing until the key is
    // released.
    if (widget == nullptr || !widget->canvasOptions.takesText) return;
    tk::Event event = tk::widgetEvent(state().focus, tk::CanvasEvent::KeyDown);
    event.buttons = state().buttons;
    event.key = key;
    event.text = text;
    queue(std::move(event));
}

// A character of UTF-8 is its first byte and the continuation bytes after it.
void typeText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // Starting one past the first byte makes each round advance, even on a stray continuation
        // byte. The bytes 61 C3 A9 give two key presses: 61 alone, then C3 A9 together, because A9
        // has the continuation pattern.
        std::size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        pressKey(0, text.substr(start, end - start));
        start = end;
    }
}

void holdShift(bool held) { state().shift = held; }

void click(tk::WidgetId canvas, int button, int x, int y) {
    // Press and release at one point queue a down, an up and, if the point lies within the
    // canvas's outer size, a click.
    pressButton(canvas, button, x, y);
    releaseButton(canvas, button, x, y);
}

void moveSlider(tk::WidgetId slider, int position) {
    auto* widget = findWidget(slider);
    if (widget == nullptr || widget->kind != Kind::Slider) return;
    // A position outside the range ends at the nearer limit: 300 on a slider from 0 to 255 becomes
    // 255. The event is queued even if the position did not change.
    widget->position = std::clamp(position, widget->minimum, widget->maximum);
    tk::Event event = tk::widgetEvent(slider, tk::CanvasEvent::Other);
    event.position = widget->position;
    queue(std::move(event));
}

void clickButton(tk::WidgetId widget) {
    auto* found = findWidget(widget);
    if (found == nullptr) return;
    // Toggled before the event is made, so the event carries the new state. Other kinds keep their
    // checked value and still raise the event.
    if (found->kind == Kind::CheckBox) found->checked = !found->checked;
    tk::Event event = tk::widgetEvent(widget, tk::CanvasEvent::Other);
    event.checked = found->checked;
    queue(std::move(event));
}

void chooseMenu(tk::CommandId command) {
    const auto found = state().items.find(command);
    // Unknown and disabled commands are ignored, as a user could not choose them.
    if (found == state().items.end() || !found->second.enabled) return;
    queue(tk::menuEvent(command));
}

// Plain and shifted shortcuts live in separate tables, so one letter can serve two commands in the
// same window.
void pressShortcut(char letter) { queueShortcut(state().shortcuts, letter, false); }

void pressShiftShortcut(char letter) { queueShortcut(state().shiftShortcuts, letter, true); }

// Only queues the request; the window stays open until the program acts on it.
void closeWindow(tk::WindowId window) { queue(tk::closeEvent(window)); }

void dropFiles(tk::WidgetId widget, const std::string& names) {
    auto* found = findWidget(widget);
    // A widget that does not accept drops gets no event.
    if (found == nullptr || !found->acceptsDrop) return;
    queue(tk::dropEvent(widget, names));
}

void setActiveWindow(tk::WindowId window) { state().activeWindow = window; }

void setScreenArea(Box area) { state().screenArea = area; }

// Pointer, buttons and key of the event are overwritten from values, while the type in values is
// not used: the event keeps its own.
void queueEvent(tk::Event event, tk::CanvasEventRecord values) {
    event.pointer = tk::Point{values.x, values.y};
    event.buttons = values.buttons;
    event.key = values.key;
    queue(std::move(event));
}

void setEscapeDown(bool down) { state().escapeDown = down; }

void setDisplayProblem(std::string problem) { state().displayProblem = std::move(problem); }

void queueNothing() { queue(tk::Event{}); }

void tickTimer() {
    // An interval of 0 means that no timer runs.
    if (state().timerInterval == 0) return;
    const bool waiting = std::any_of(state().queue.begin(), state().queue.end(), [](const detail::QueuedEvent& queued) {
        return queued.event.kind == tk::EventKind::Timer;
    });
    // At most one timer event waits at a time, so three ticks without the program reading its
    // queue leave a single one.
    if (waiting) return;
    tk::Event event;
    event.kind = tk::EventKind::Timer;
    queue(std::move(event));
}

int timerInterval() { return state().timerInterval; }

// Answers are added at the end of a list kept for each kind of dialog, so a script can prepare
// several in advance, in the order it gives them.
void answerFileDialog(const std::string& name, int filterIndex) { state().fileAnswers.push_back({name, filterIndex}); }

void answerPopupMenu(tk::CommandId command) { state().popupAnswers.push_back(command); }

void answerInputDialog(std::optional<std::string> text) { state().inputAnswers.push_back(std::move(text)); }

void answerQuestion(bool yes) { state().questionAnswers.push_back(yes); }

void answerPictureList(std::optional<std::size_t> index) { state().pictureListAnswers.push_back(index); }

// Drops the prepared answers only; the records of dialogs already shown stay.
void clearDialogAnswers() {
    state().fileAnswers.clear();
    state().popupAnswers.clear();
    state().inputAnswers.clear();
    state().questionAnswers.clear();
    state().pictureListAnswers.clear();
}

// These return references into the live state, not copies: later dialogs add to the list a test
// holds, and reset() empties it.
const std::vector<DialogCall>& dialogCalls() { return state().dialogs; }
const std::vector<InputDialogCall>& inputDialogCalls() { return state().inputDialogs; }
int popupMenuCount() { return state().popups; }
const std::vector<PictureListCall>& pictureListCalls() { return state().pictureLists; }

namespace {

void failDrawingOn(bool onImage, int number, bool fail) {
    if (fail) {
        // Canvases and images are numbered separately, so the flag keeps canvas 3 and image 3
        // apart. The entry stays until it is switched off or reset() is called.
        state().failingDrawings.insert({onImage, number});
    } else {
        state().failingDrawings.erase({onImage, number});
    }
}

}  // namespace

void failDrawing(tk::WidgetId canvas, bool fail) { failDrawingOn(false, tk::numberOf(canvas), fail); }
void failDrawing(tk::ImageId image, bool fail) { failDrawingOn(true, tk::numberOf(image), fail); }

void failWindowOpen(tk::WindowId window, bool fail) {
    if (fail) {
        state().failingWindows.insert(window);
    } else {
        state().failingWindows.erase(window);
    }
}

void failMenuCreate(tk::MenuId menu, bool fail) {
    if (fail) {
        state().failingMenus.insert(menu);
    } else {
        state().failingMenus.erase(menu);
    }
}

const std::vector<Message>& messages() { return state().messages; }
const std::vector<Message>& questions() { return state().questions; }
void clearMessages() { state().messages.clear(); }

bool windowExists(tk::WindowId window) { return state().windows.count(window) != 0; }

namespace {

const detail::Window* findWindow(tk::WindowId window) {
    const auto found = state().windows.find(window);
    // The pointer leads into the state and must not be kept past the closing of the window or a
    // reset().
    return found == state().windows.end() ? nullptr : &found->second;
}

}  // namespace

bool windowShown(tk::WindowId window) {
    const auto* found = findWindow(window);
    // A window that does not exist counts as not shown, so a test that needs to tell the two apart
    // asks windowExists as well.
    return found != nullptr && found->shown;
}

bool windowMinimised(tk::WindowId window) {
    const auto* found = findWindow(window);
    return found != nullptr && found->minimised;
}

void setWindowMinimised(tk::WindowId window, bool minimised) {
    const auto found = state().windows.find(window);
    // Changes the recorded state directly and queues no event.
    if (found != state().windows.end()) found->second.minimised = minimised;
}

std::string windowCaption(tk::WindowId window) {
    const auto* found = findWindow(window);
    // An unknown window gives the same empty text as one without a caption; the queries below
    // likewise answer with an empty value for what does not exist.
    return found == nullptr ? std::string() : found->caption;
}

Box windowInnerBox(tk::WindowId window) {
    const auto* found = findWindow(window);
    return found == nullptr ? Box{} : found->inner;
}

bool widgetExists(tk::WidgetId widget) { return findWidget(widget) != nullptr; }

std::string widgetText(tk::WidgetId widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? std::string() : found->text;
}

std::string widgetTooltip(tk::WidgetId widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? std::string() : found->tooltip;
}

Box widgetBox(tk::WidgetId widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? Box{} : found->box;
}

tk::WindowId widgetWindow(tk::WidgetId widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? tk::noWindow : found->window;
}

tk::WidgetId focusWidget() { return state().focus; }

bool acceptsDrop(tk::WidgetId widget) {
    const auto* found = findWidget(widget);
    return found != nullptr && found->acceptsDrop;
}

const Raster* canvasRaster(tk::WidgetId widget) {
    const auto* found = canvasWidget(widget);
    // Points at the back buffer itself, so later drawings show through it.
    return found == nullptr ? nullptr : &found->backBuffer;
}

int canvasScale(tk::WidgetId widget) {
    const auto* found = canvasWidget(widget);
    // A widget that is no canvas reports scale 1, the value for unscaled.
    return found == nullptr ? 1 : found->scale;
}

std::vector<Box> takePresentedBoxes(tk::WidgetId widget) {
    auto* found = canvasWidget(widget);
    if (found == nullptr) return {};
    // Hands over the boxes and leaves an empty list, so each call reports only what was presented
    // since the one before.
    return std::exchange(found->presented, {});
}

// The widget must be an existing canvas, since the raster is used without a check; x and y are
// raster pixels, not scaled ones.
Colour canvasPixel(tk::WidgetId widget, int x, int y) { return colourOf(canvasRaster(widget)->at(x, y)); }

// The image must exist, as the raster pointer is dereferenced directly.
Colour imagePixel(tk::ImageId image, int x, int y) { return colourOf(tk::imageRaster(image)->at(x, y)); }

bool menuExists(tk::MenuId menu) { return state().menus.count(menu) != 0; }

// Looks for the pair of menu and command, while caption, check mark and enabled state are kept by
// command alone.
bool menuHasItem(tk::MenuId menu, tk::CommandId command) { return state().menuItems.count({menu, command}) != 0; }

std::string menuItemCaption(tk::CommandId command) {
    const auto found = state().items.find(command);
    return found == state().items.end() ? std::string() : found->second.caption;
}

bool itemChecked(tk::CommandId command) {
    const auto found = state().items.find(command);
    // An unknown command counts as neither checked nor enabled.
    return found != state().items.end() && found->second.checked;
}

bool itemEnabled(tk::CommandId command) {
    const auto found = state().items.find(command);
    return found != state().items.end() && found->second.enabled;
}

tk::CommandId shortcutCommand(tk::WindowId window, char letter) {
    const auto found = state().shortcuts.find({window, letter});
    // noCommand means that the letter is free in this window. This looks only at the table,
    // whatever window is active and whichever widget has the focus.
    return found == state().shortcuts.end() ? tk::noCommand : found->second;
}

tk::CommandId shiftShortcutCommand(tk::WindowId window, char letter) {
    const auto found = state().shiftShortcuts.find({window, letter});
    return found == state().shiftShortcuts.end() ? tk::noCommand : found->second;
}

}  // namespace headless
