#pragma once

// Control of the headless toolkit backend, for tests and benchmarks: scripted
// input and dialog answers, failures on demand, and read access to what the
// program showed. Input goes through the same canvas rules as on screen.

#include <optional>
#include <string>
#include <vector>

#include "toolkit/canvas_input.h"
#include "toolkit/toolkit.h"

namespace headless {

// Thrown by tk::endProcess: the program ended with this exit code.
struct ProcessEnded {
    int exitCode = 0;
};

// Thrown by tk::waitEvent when no scripted event is left: control goes back
// to the test, which may queue more events and run the loop again.
struct ScriptExhausted {};

// Forgets everything: windows, widgets, menus, images, queued events, dialog
// answers, the message log and every failure switch.
void reset();
// What tk::displayProblem answers from now on (empty: there is a display).
void setDisplayProblem(std::string problem);

// ---- input ----
// Canvas coordinates are drawing-area pixels as the screen shows them (a
// scaled canvas divides them); while a button is held they may lie outside
// the canvas.
void pressButton(tk::WidgetId canvas, int button, int x, int y);
void releaseButton(tk::WidgetId canvas, int button, int x, int y);
// A press of the middle button, which is reported alone.
void pressMiddleButton(tk::WidgetId canvas, int x, int y);
void movePointer(tk::WidgetId canvas, int x, int y);
// The pointer enters the canvas; the next move arrives as PointerEnter.
void enterCanvas(tk::WidgetId canvas);
// A key released on the widget that has the keyboard focus.
void releaseKey(int key, bool autoRepeat = false);
// A key pressed on the widget that has the keyboard focus, reported only by
// a canvas that takes text: our key code (0 for none) and what it types.
void pressKey(int key, const std::string& text);
// Each character of the text typed in turn, as pressKey with no key code.
void typeText(const std::string& text);
// Whether Shift is held during the button presses and releases from now on.
void holdShift(bool held);
// A click as the user makes it: press, release at the same point.
void click(tk::WidgetId canvas, int button, int x, int y);
// Moves a slider as the user does: sets the position and raises its event.
void moveSlider(tk::WidgetId slider, int position);
void clickButton(tk::WidgetId widget);   // a push button or check box (toggles it)
void chooseMenu(tk::CommandId command);  // raised only if a menu holds the item
void pressShortcut(char letter);         // Ctrl + letter in the active window
void pressShiftShortcut(char letter);    // Ctrl + Shift + letter in the active window
void closeWindow(tk::WindowId window);
void dropFiles(tk::WidgetId widget, const std::string& namesJoinedByLineFeeds);
void setActiveWindow(tk::WindowId window);
// What tk::screenArea answers; 1280 x 1024 at first.
void setScreenArea(Box area);
// Queues an event as it is, without any canvas rules.
void queueEvent(tk::Event event, tk::CanvasEventRecord values = {});
// Escape is down from the next event the wait returns on.
void setEscapeDown(bool down);
// Queues an event of no interest (the wait returns with EventKind::None).
void queueNothing();
// The timer's interval has passed: queues its event while it runs, as the
// screen backend does (never a second one while one waits).
void tickTimer();
// The running timer's interval in milliseconds, 0 while it is stopped.
int timerInterval();

// ---- dialog and pop-up answers (used in order; none left means cancel) ----
void answerFileDialog(const std::string& name, int filterIndex);
void answerPopupMenu(tk::CommandId command);  // tk::noCommand closes the pop-up without a choice
void clearDialogAnswers();

struct DialogCall {
    bool save = false;
    std::string title;
    std::string startPath;
    std::string filters;
};
const std::vector<DialogCall>& dialogCalls();
// Input dialogs take their answers in order too; nullopt cancels one.
void answerInputDialog(std::optional<std::string> text);
struct InputDialogCall {
    std::string title;
    std::string label;
    std::string text;  // what the field held at first
};
const std::vector<InputDialogCall>& inputDialogCalls();
int popupMenuCount();
// Questions take their answers in order; none left answers No.
void answerQuestion(bool yes);
// Picture lists take their answers in order; nullopt, an index past the
// last entry or none left cancels one.
void answerPictureList(std::optional<std::size_t> index);
struct PictureListCall {
    std::string title;
    std::string label;
    std::vector<tk::PictureEntry> entries;
};
const std::vector<PictureListCall>& pictureListCalls();

// ---- failures on demand ----
void failDrawing(tk::WidgetId canvas, bool fail = true);
void failDrawing(tk::ImageId image, bool fail = true);
void failWindowOpen(tk::WindowId window, bool fail = true);
void failMenuCreate(tk::MenuId menu, bool fail = true);

// ---- what the program showed ----
struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};
const std::vector<Message>& messages();
const std::vector<Message>& questions();  // the questions asked, in order
void clearMessages();

bool windowExists(tk::WindowId window);
bool windowShown(tk::WindowId window);
bool windowMinimised(tk::WindowId window);
void setWindowMinimised(tk::WindowId window, bool minimised);
std::string windowCaption(tk::WindowId window);
Box windowInnerBox(tk::WindowId window);  // outer position, inner size
bool widgetExists(tk::WidgetId widget);
std::string widgetText(tk::WidgetId widget);
std::string widgetTooltip(tk::WidgetId widget);
Box widgetBox(tk::WidgetId widget);
tk::WindowId widgetWindow(tk::WidgetId widget);
tk::WidgetId focusWidget();
bool acceptsDrop(tk::WidgetId widget);
const Raster* canvasRaster(tk::WidgetId widget);  // nullptr when no such canvas
int canvasScale(tk::WidgetId widget);             // 1 when no such canvas
Colour canvasPixel(tk::WidgetId widget, int x, int y);
// The boxes that drawings on the canvas showed since the last call, in
// order; a drawing of the whole raster as one box of its size.
std::vector<Box> takePresentedBoxes(tk::WidgetId widget);
Colour imagePixel(tk::ImageId image, int x, int y);
bool menuExists(tk::MenuId menu);
bool menuHasItem(tk::MenuId menu, tk::CommandId command);
std::string menuItemCaption(tk::CommandId command);
bool itemChecked(tk::CommandId command);
bool itemEnabled(tk::CommandId command);
tk::CommandId shortcutCommand(tk::WindowId window, char letter);  // tk::noCommand when none
tk::CommandId shiftShortcutCommand(tk::WindowId window, char letter);

}  // namespace headless
