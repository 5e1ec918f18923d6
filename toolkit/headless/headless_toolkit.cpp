// The toolkit interface without a screen: windows, widgets and menus are
// records, events come from the script, dialogs take the scripted answers.

#include <algorithm>
#include <cstdlib>

#include "toolkit/backend_hooks.h"
#include "toolkit/headless/headless_state.h"

namespace headless::detail {

// Stands in for a screen with one State object, created at the first call of state() and shared by
// the code here, which draws nothing and waits for no user. Creation calls store records under the
// caller's numbers, so a window must be there before its widgets or menu bar, and a menu before
// its items. Later calls look the record up again and do nothing, or give a neutral answer, when
// it is missing. Events leave through waitEvent in the order they were queued, and a pop-up choice
// joins the same queue. Dialogs note how they were called, then use up the next scripted answer.
State& state() {
    static State all;
    return all;
}

// The pointer leads into the map itself, so changes through it last. Adding other widgets leaves
// it valid; releaseAll, which clears the map, does not.
Widget* findWidget(tk::WidgetId widget) {
    const auto found = state().widgets.find(widget);
    return found == state().widgets.end() ? nullptr : &found->second;
}

}  // namespace headless::detail

using headless::detail::findWidget;
using headless::detail::Kind;
using headless::detail::state;

namespace tk {

namespace {

// Shared first step of the widget creators. Without the window nothing is stored and the creator
// reports failure. A number already in use gets a fresh record, so its old position, check mark,
// tooltip and buffer are gone.
bool addWidget(WindowId window, WidgetId number, Kind kind, Box box, std::string_view text) {
    if (state().windows.count(window) == 0) return false;
    headless::detail::Widget widget;
    widget.kind = kind;
    widget.window = window;
    widget.box = box;
    widget.text = std::string(text);
    state().widgets[number] = std::move(widget);
    return true;
}

}  // namespace

std::string displayProblem(int /*argc*/, char** /*argv*/) { return state().displayProblem; }

// The program's own name in argv[0] is left out, so argument(0) is the first real argument. With
// argc 0 or 1 the list ends up empty.
void initToolkit(int argc, char** argv) {
    state().arguments.clear();
    for (int i = 1; i < argc; ++i) state().arguments.emplace_back(argv[i]);
}

// Drops what the program built, along with events still queued. The message log, dialog records,
// unused answers and failure switches stay, so a test can still look at them after the program has
// cleaned up. Images are not part of State and need their own release.
void releaseAll() {
    auto& s = state();
    s.windows.clear();
    s.widgets.clear();
    s.menus.clear();
    s.items.clear();
    s.menuItems.clear();
    s.shortcuts.clear();
    s.shiftShortcuts.clear();
    s.queue.clear();
    s.timerInterval = 0;
    s.menuBars.clear();
    s.focus = noWidget;
    releaseImages();
}

// Throws instead of exiting, so the test process lives on. As with a real exit, the caller's next
// statement never runs.
void endProcess(int exitCode) { throw headless::ProcessEnded{exitCode}; }

int argumentCount() { return static_cast<int>(state().arguments.size()); }

std::string argument(int index) {
    if (index < 0 || index >= argumentCount()) return {};
    return state().arguments[static_cast<std::size_t>(index)];
}

std::string currentDirectory() { return state().directory; }

bool escapeDown() { return state().escapeDown; }

// A window set to fail leaves no record, so creating widgets in it fails too. Centring reckons
// with a fixed 1280 x 1024, whatever screenArea answers: an inner size of 640 x 480 lands at left
// (1280 - 640) / 2 = 320 and top (1024 - 480) / 2 = 272.
bool openWindow(WindowId window, int left, int top, int innerWidth, int innerHeight, std::string_view caption,
                WindowOptions options) {
    if (state().failingWindows.count(window) != 0) return false;
    headless::detail::Window record;
    // A centred 640 x 480 window on a 1280 x 1024 screen.
    record.inner = options.centred ? Box{(1280 - innerWidth) / 2, (1024 - innerHeight) / 2, innerWidth, innerHeight}
                                   : Box{left, top, innerWidth, innerHeight};
    record.caption = std::string(caption);
    record.shown = !options.hidden;
    state().windows[window] = record;
    // A window opened hidden leaves the active window as it was; showWindow can make it active
    // later.
    if (record.shown) state().activeWindow = window;
    return true;
}

Point windowOuterPosition(WindowId window) {
    const auto found = state().windows.find(window);
    if (found == state().windows.end()) return {};
    return {found->second.inner.left, found->second.inner.top};
}

void resizeWindow(WindowId window, int outerLeft, int outerTop, int innerWidth, int innerHeight) {
    const auto found = state().windows.find(window);
    if (found != state().windows.end()) found->second.inner = Box{outerLeft, outerTop, innerWidth, innerHeight};
}

void showWindow(WindowId window) {
    const auto found = state().windows.find(window);
    if (found == state().windows.end()) return;
    found->second.shown = true;
    // A minimised window counts as shown but does not become the active one.
    if (!found->second.minimised) state().activeWindow = window;
}

void hideWindow(WindowId window) {
    const auto found = state().windows.find(window);
    if (found == state().windows.end()) return;
    found->second.shown = false;
    // No other window moves up in its place; there is no active window until one is opened, shown
    // or set.
    if (state().activeWindow == window) state().activeWindow = noWindow;
}

Box screenArea() { return state().screenArea; }

// Windows have no frame here, so outer and inner sizes are equal.
Point windowFrameExtra(WindowId) { return {}; }

void setWindowCaption(WindowId window, std::string_view caption) {
    const auto found = state().windows.find(window);
    if (found != state().windows.end()) found->second.caption = std::string(caption);
}

// The box is the outer size. A sunken border takes canvasBorder pixels from each side, hence twice
// that from width and height; if it were 2, a 100 x 80 box would leave a 96 x 76 buffer. The input
// state gets the outer size, border included.
bool createCanvas(WindowId window, WidgetId widget, Box outer, CanvasOptions options) {
    if (!addWidget(window, widget, Kind::Canvas, outer, "")) return false;
    auto& canvas = state().widgets[widget];
    canvas.canvasOptions = options;
    const int border = options.sunkenBorder ? 2 * canvasBorder : 0;
    canvas.backBuffer = Raster(outer.width - border, outer.height - border, pixelOf(rgb(255, 255, 255)));
    canvas.input.outerWidth = outer.width;
    canvas.input.outerHeight = outer.height;
    return true;
}

bool createLabel(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    return addWidget(window, widget, Kind::Label, outer, text);
}

bool createSlider(WindowId window, WidgetId widget, Box outer, int minimum, int maximum) {
    if (!addWidget(window, widget, Kind::Slider, outer, "")) return false;
    state().widgets[widget].minimum = minimum;
    state().widgets[widget].maximum = maximum;
    // Starts at the lower end because the record's default of 0 may lie outside the range, as with
    // 5 to 10.
    state().widgets[widget].position = minimum;
    return true;
}

bool createCheckBox(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    return addWidget(window, widget, Kind::CheckBox, outer, text);
}

bool createPushButton(WindowId window, WidgetId widget, Box outer, std::string_view text) {
    return addWidget(window, widget, Kind::PushButton, outer, text);
}

bool createTextField(WindowId window, WidgetId widget, Box outer) {
    return addWidget(window, widget, Kind::TextField, outer, "");
}

void setWidgetText(WidgetId widget, std::string_view text) {
    if (auto* found = findWidget(widget)) found->text = std::string(text);
}

void setTooltip(WidgetId widget, std::string_view text) {
    if (auto* found = findWidget(widget)) found->tooltip = std::string(text);
}

void setFocus(WidgetId widget) {
    if (findWidget(widget) != nullptr) state().focus = widget;
}

// Other widgets only take the new box. A canvas must also have its buffer and input size brought
// in line, with the border reckoned just as in createCanvas.
void resizeWidget(WidgetId widget, Box outer) {
    auto* found = findWidget(widget);
    if (found == nullptr) return;
    found->box = outer;
    if (found->kind != Kind::Canvas) return;
    const int border = found->canvasOptions.sunkenBorder ? 2 * canvasBorder : 0;
    resizeRaster(found->backBuffer, outer.width - border, outer.height - border, pixelOf(rgb(255, 255, 255)));
    found->input.outerWidth = outer.width;
    found->input.outerHeight = outer.height;
}

// A factor below 1 becomes 1, since pointer positions are divided by it. The buffer keeps its
// size.
void setCanvasScale(WidgetId widget, int factor) {
    auto* found = findWidget(widget);
    if (found != nullptr && found->kind == Kind::Canvas) found->scale = std::max(1, factor);
}

int sliderPosition(WidgetId widget) {
    const auto* found = findWidget(widget);
    return found == nullptr ? 0 : found->position;
}

// Held within the slider's range: with 0 to 10, a position of 15 becomes 10. The range must not be
// reversed, as std::clamp requires. No event is raised.
void setSliderPosition(WidgetId widget, int position) {
    auto* found = findWidget(widget);
    if (found == nullptr) return;
    found->position = std::clamp(position, found->minimum, found->maximum);
}

bool isChecked(WidgetId widget) {
    const auto* found = findWidget(widget);
    return found != nullptr && found->checked;
}

void setChecked(WidgetId widget, bool checked) {
    auto* found = findWidget(widget);
    if (found != nullptr && found->kind == Kind::CheckBox) found->checked = checked;
}

void acceptFileDrop(WidgetId widget) {
    if (auto* found = findWidget(widget)) found->acceptsDrop = true;
}

// An empty queue throws instead of blocking, since nothing could arrive while the test's own
// thread waits here. The state is untouched then, so the loop can be run again once more events
// are queued.
Event waitEvent() {
    auto& s = state();
    if (s.queue.empty()) throw headless::ScriptExhausted{};
    headless::detail::QueuedEvent next = std::move(s.queue.front());
    s.queue.pop_front();
    // Set as the event is handed over, so escapeDown() answers for this event while the program
    // handles it.
    s.escapeDown = next.escape;
    return std::move(next.event);
}

// Only notes the interval; no time passes by itself, and ticks come from the test.
void startTimer(int intervalMilliseconds) { state().timerInterval = intervalMilliseconds; }

// A timer event already in the queue stays there and is still delivered.
void stopTimer() { state().timerInterval = 0; }

// With noWindow the menu is a pop-up; otherwise it becomes a menu bar, and the window must exist.
bool createMenu(MenuId menu, WindowId window) {
    if (state().failingMenus.count(menu) != 0) return false;
    if (window != noWindow && state().windows.count(window) == 0) return false;
    state().menus.insert(menu);
    if (window != noWindow) state().menuBars.insert(menu);
    return true;
}

bool menuExists(MenuId menu) { return state().menus.count(menu) != 0; }

// Submenus leave no trace: their items are filed directly under the menu they are added to.
void beginSubMenu(MenuId, std::string_view) {}
void endSubMenu(MenuId) {}

// The (menu, command) pair is kept for each menu, but there is one caption and state per command.
// If a pop-up adds a command first, the menu bar's later item replaces that record, and its check
// mark and enabled state start afresh.
void addMenuItem(MenuId menu, CommandId command, std::string_view caption) {
    if (!menuExists(menu)) return;
    state().menuItems.insert({menu, command});
    // The menu bar's item is the one that carries the caption and check mark;
    // pop-up items raise the same command.
    if (state().menuBars.count(menu) != 0 || state().items.count(command) == 0)
        state().items[command] = {menu, std::string(caption), false};
}

void addMenuSeparator(MenuId) {}

// The mark belongs to the command, not the menu: set through a pop-up, it shows on the menu bar's
// item as well. The menu named only has to exist.
void setMenuChecked(MenuId menu, CommandId command, bool checked) {
    if (!menuExists(menu)) return;
    const auto found = state().items.find(command);
    if (found != state().items.end()) found->second.checked = checked;
}

bool menuChecked(MenuId menu, CommandId command) {
    if (!menuExists(menu)) return false;
    const auto found = state().items.find(command);
    return found != state().items.end() && found->second.checked;
}

void setMenuEnabled(MenuId menu, CommandId command, bool enabled) {
    if (!menuExists(menu)) return;
    const auto found = state().items.find(command);
    if (found != state().items.end()) found->second.enabled = enabled;
}

bool menuEnabled(MenuId menu, CommandId command) {
    if (!menuExists(menu)) return false;
    const auto found = state().items.find(command);
    return found != state().items.end() && found->second.enabled;
}

// The choice goes to the back of the queue, so it arrives after events already waiting. It carries
// the present Escape state, so delivering it does not bring in a new one by itself. An answer of
// noCommand is used up without an event.
void showPopupMenu(MenuId menu) {
    auto& s = state();
    if (!menuExists(menu)) return;
    ++s.popups;
    if (s.popupAnswers.empty()) return;
    const CommandId command = s.popupAnswers.front();
    s.popupAnswers.pop_front();
    if (command != noCommand) s.queue.push_back({menuEvent(command), s.escapeDown});
}

// A second shortcut for the same window and letter replaces the first. Shift shortcuts have their
// own map, so one letter can serve both.
void addShortcut(WindowId window, char letter, CommandId command) { state().shortcuts[{window, letter}] = command; }

void addShiftShortcut(WindowId window, char letter, CommandId command) {
    state().shiftShortcuts[{window, letter}] = command;
}

void setClipboard(const ClipboardForms& forms) { state().clipboard = forms; }

// The type must match exactly, and an empty form counts as absent. The limit itself is allowed:
// with 10, ten bytes are returned, while eleven give TooLarge and no data.
ClipboardRead<std::string> clipboardBytes(std::string_view type, std::size_t largestBytes) {
    const auto& held = state().clipboard;
    if (!held || held->bytes.empty() || held->type != type) return {};
    if (held->bytes.size() > largestBytes) return {ClipboardHeld::TooLarge, {}};
    return {ClipboardHeld::Form, held->bytes};
}

ClipboardRead<std::string> clipboardText(std::size_t largestBytes) {
    const auto& held = state().clipboard;
    if (!held || held->text.empty()) return {};
    if (held->text.size() > largestBytes) return {ClipboardHeld::TooLarge, {}};
    return {ClipboardHeld::Form, held->text};
}

// Each side is checked on its own: with a limit of 100, 100 x 40 passes and 101 x 1 is too large.
// The encoded limit has no use here because the picture is held as a raster.
ClipboardRead<Raster> clipboardPicture(int largestSide, std::size_t /*largestEncodedBytes*/) {
    const auto& held = state().clipboard;
    if (!held || held->picture.width == 0 || held->picture.height == 0) return {};
    if (held->picture.width > largestSide || held->picture.height > largestSide) return {ClipboardHeld::TooLarge, {}};
    return {ClipboardHeld::Form, held->picture};
}

namespace {

// The call is noted before an answer is sought, so cancelled dialogs are on record too.
FileChoice answerDialog(bool save, std::string_view title, std::string_view startPath, std::string_view filters) {
    auto& s = state();
    s.dialogs.push_back({save, std::string(title), std::string(startPath), std::string(filters)});
    if (s.fileAnswers.empty()) return {};
    FileChoice answer = s.fileAnswers.front();
    s.fileAnswers.pop_front();
    return answer;
}

}  // namespace

FileChoice openFileDialog(std::string_view title, std::string_view startPath, std::string_view filters) {
    return answerDialog(false, title, startPath, filters);
}

FileChoice saveFileDialog(std::string_view title, std::string_view startPath, std::string_view filters) {
    return answerDialog(true, title, startPath, filters);
}

void messageBox(std::string_view title, std::string_view text) {
    state().messages.push_back({std::string(title), std::string(text)});
}

std::optional<std::string> inputDialog(std::string_view title, std::string_view label, std::string_view text) {
    auto& s = state();
    s.inputDialogs.push_back({std::string(title), std::string(label), std::string(text)});
    if (s.inputAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(s.inputAnswers.front());
    s.inputAnswers.pop_front();
    return answer;
}

bool questionBox(std::string_view title, std::string_view text) {
    auto& s = state();
    s.questions.push_back({std::string(title), std::string(text)});
    if (s.questionAnswers.empty()) return false;
    const bool yes = s.questionAnswers.front();
    s.questionAnswers.pop_front();
    return yes;
}

std::optional<std::size_t> pictureListDialog(std::string_view title, std::string_view label,
                                             const std::vector<PictureEntry>& entries) {
    auto& s = state();
    s.pictureLists.push_back({std::string(title), std::string(label), entries});
    if (s.pictureListAnswers.empty()) return std::nullopt;
    const std::optional<std::size_t> answer = s.pictureListAnswers.front();
    s.pictureListAnswers.pop_front();
    // With three entries only 0 to 2 can be chosen; 3 cancels, and the answer is used up all the
    // same.
    if (answer && *answer >= entries.size()) return std::nullopt;
    return answer;
}

namespace backend {

// Points at the buffer inside the widget's record, so it must not be kept after the widget is
// created anew or released.
Raster* canvasRaster(WidgetId widget) {
    auto* found = findWidget(widget);
    return found != nullptr && found->kind == Kind::Canvas ? &found->backBuffer : nullptr;
}

// Boxes pile up in drawing order until the test takes them. A whole drawing on a 200 x 100 buffer
// is noted as one box at 0, 0 of that size.
void presentCanvas(WidgetId widget, const Damage& damage) {
    auto* found = findWidget(widget);
    if (found == nullptr || found->kind != Kind::Canvas) return;
    if (damage.whole) {
        found->presented.push_back(Box{0, 0, found->backBuffer.width, found->backBuffer.height});
        return;
    }
    found->presented.insert(found->presented.end(), damage.boxes.begin(), damage.boxes.end());
}

// Canvases and images are numbered separately, so the flag is part of the key: failing image 3
// leaves canvas 3 working.
bool drawingMayStart(bool onImage, int number) { return state().failingDrawings.count({onImage, number}) == 0; }

}  // namespace backend

}  // namespace tk
