#pragma once

// Control of the headless toolkit backend, for tests and benchmarks: scripted
// input and dialog answers, failures on demand, and read access to what the
// program showed. Input goes through the same canvas rules as on screen.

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

// ---- input ----
// Canvas coordinates are drawing-area pixels; while a button is held they
// may lie outside the canvas.
void pressButton(int canvas, int button, int x, int y);
void releaseButton(int canvas, int button, int x, int y);
void movePointer(int canvas, int x, int y);
// The pointer enters the canvas; the next move arrives as PointerEnter.
void enterCanvas(int canvas);
// A key released on the widget that has the keyboard focus.
void releaseKey(int key, bool autoRepeat = false);
// A click as the user makes it: press, release at the same point.
void click(int canvas, int button, int x, int y);
// Moves a slider as the user does: sets the position and raises its event.
void moveSlider(int slider, int position);
void clickButton(int widget);     // a push button or check box (toggles it)
void chooseMenu(int command);     // raised only if a menu holds the item
void pressShortcut(char letter);  // Ctrl + letter in the active window
void closeWindow(int window);
void dropFiles(int widget, const std::string& namesJoinedByLineFeeds);
void setActiveWindow(int window);
// Queues an event as it is, without any canvas rules.
void queueEvent(tk::Event event, tk::CanvasEventRecord values = {});
// Escape is down from the next event the wait returns on.
void setEscapeDown(bool down);
// Queues an event of no interest (the wait returns with EventKind::None).
void queueNothing();

// ---- dialog and pop-up answers (used in order; none left means cancel) ----
void answerFileDialog(const std::string& name, int filterIndex);
void answerPopupMenu(int command);  // -1 closes the pop-up without a choice
void clearDialogAnswers();

struct DialogCall {
    bool save = false;
    std::string title;
    std::string startPath;
    std::string filters;
};
const std::vector<DialogCall>& dialogCalls();
int popupMenuCount();

// ---- failures on demand ----
void failDrawing(bool onImage, int number, bool fail = true);
void failWindowOpen(int window, bool fail = true);
void failMenuCreate(int menu, bool fail = true);

// ---- what the program showed ----
struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};
const std::vector<Message>& messages();
void clearMessages();

bool windowExists(int window);
bool windowShown(int window);
bool windowMinimised(int window);
void setWindowMinimised(int window, bool minimised);
std::string windowCaption(int window);
Box windowInnerBox(int window);  // outer position, inner size
bool widgetExists(int widget);
std::string widgetText(int widget);
std::string widgetTooltip(int widget);
Box widgetBox(int widget);
int widgetWindow(int widget);
int focusWidget();
bool acceptsDrop(int widget);
const Raster* canvasRaster(int widget);  // nullptr when no such canvas
Colour canvasPixel(int widget, int x, int y);
Colour imagePixel(int image, int x, int y);
bool menuExists(int menu);
bool menuHasItem(int menu, int command);
std::string menuItemCaption(int command);
bool itemChecked(int command);
int shortcutCommand(int window, char letter);  // -1 when none

}  // namespace headless
