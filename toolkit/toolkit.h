#pragma once

// The toolkit interface: windows, widgets, canvas events, menus, dialogs,
// message boxes, images and drawing, file drop and process state. Windows,
// widgets, menus and images are addressed by small fixed numbers that the
// caller chooses. Two backends implement it and are chosen at link time:
// the Qt backend that users run and a headless backend that tests drive.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/raster.h"

namespace tk {

// ---- start and end ----------------------------------------------------

// Takes the process arguments; the toolkit removes its own options first.
void initToolkit(int argc, char** argv);
// Frees every resource of the toolkit (widgets, windows, queued events,
// images, drop support). Safe to call more than once.
void releaseAll();
// Ends the process with the given exit code; never returns.
[[noreturn]] void endProcess(int exitCode);

// ---- process ----------------------------------------------------------

// The arguments after the program's name, as the process received them.
int argumentCount();
std::string argument(int index);
// The current directory, ending in the platform's directory separator.
std::string currentDirectory();
// Whether the Escape key is down at this instant, system-wide.
bool escapeDown();

// ---- windows ----------------------------------------------------------

struct WindowOptions {
    bool centred = false;     // centre on the screen (else open at left, top)
    bool hidden = false;      // open without showing
    bool minimiseBox = true;  // caption bar with system menu and minimise box
};

struct Point {
    int x = 0;
    int y = 0;
};

// left and top place the outer top-left corner; the inner (client) area is
// innerWidth x innerHeight and cannot be resized by the user.
bool openWindow(int window, int left, int top, int innerWidth, int innerHeight, std::string_view caption,
                WindowOptions options);
Point windowOuterPosition(int window);
void resizeWindow(int window, int outerLeft, int outerTop, int innerWidth, int innerHeight);
// Shows the window in front and activates it; a minimised window stays minimised.
void showWindow(int window);
void hideWindow(int window);
void setWindowCaption(int window, std::string_view caption);

// ---- widgets (placed in the window opened last) --------------------------

struct CanvasOptions {
    bool sunkenBorder = false;  // a 2-pixel border on every side
    bool focusOnClick = false;  // takes the keyboard focus when clicked
};

constexpr int canvasBorder = 2;

bool createCanvas(int widget, Box outer, CanvasOptions options);
bool createLabel(int widget, Box outer, std::string_view text);      // text centred
bool createSlider(int widget, Box outer, int minimum, int maximum);  // horizontal, with ticks
bool createCheckBox(int widget, Box outer, std::string_view text);
bool createPushButton(int widget, Box outer, std::string_view text);
// Multi-line text field with a sunken border, right-aligned, not wrapping.
bool createTextField(int widget, Box outer);

void setWidgetText(int widget, std::string_view text);
void setTooltip(int widget, std::string_view text);
void setFocus(int widget);
// Resizes a widget; for a canvas the size is that of the drawing area.
void resizeWidget(int widget, Box outer);
int sliderPosition(int widget);
// Moves a slider from the program; raises no event.
void setSliderPosition(int widget, int position);
bool isChecked(int widget);
// Lets the widget accept files dropped on it, with the copy action.
void acceptFileDrop(int widget);

// ---- events -----------------------------------------------------------

enum class EventKind : std::int32_t {
    None = 0,  // nothing of interest
    Widget = 1,
    Menu = 2,
    CloseWindow = 3,
    FilesDropped = 4,
};

enum class CanvasEvent : std::int32_t {
    Other = 0,  // slider moves, button clicks, check box changes
    LeftButtonDown = 1,
    LeftButtonUp = 2,
    LeftClick = 3,
    RightButtonDown = 4,
    RightButtonUp = 5,
    RightClick = 6,
    PointerMove = 7,
    PointerEnter = 8,
    KeyUp = 9,
};

constexpr std::int32_t leftButton = 1;
constexpr std::int32_t rightButton = 2;

constexpr std::int32_t keyLeft = 37;
constexpr std::int32_t keyUp = 38;
constexpr std::int32_t keyRight = 39;
constexpr std::int32_t keyDown = 40;
constexpr std::int32_t keyInsert = 45;
constexpr std::int32_t keyDelete = 46;

struct Event {
    EventKind kind = EventKind::None;
    // The widget (Widget, FilesDropped), command (Menu) or window (CloseWindow).
    int number = 0;
    CanvasEvent type = CanvasEvent::Other;
};

// Blocks until there is an event; may come back with EventKind::None.
Event waitEvent();

// Values of the event that waitEvent returned last, as they were when it arose.
int pointerX();  // drawing-area pixels of the canvas
int pointerY();
int buttonsHeld();  // leftButton | rightButton
int keyCode();
std::string droppedNames();  // names joined by line feeds

// ---- menus ------------------------------------------------------------

// A menu bar of a window, or a pop-up menu when window is -1.
bool createMenu(int menu, int window);
bool menuExists(int menu);
// Sub-menus nest: items go into the innermost open sub-menu.
void beginSubMenu(int menu, std::string_view title);
void endSubMenu(int menu);
// A "\t" in the caption sets the shortcut text apart at the right.
void addMenuItem(int menu, int command, std::string_view caption);
void addMenuSeparator(int menu);
void setMenuChecked(int menu, int command, bool checked);
bool menuChecked(int menu, int command);
// Modal: shows a pop-up menu at the pointer; a choice raises its MenuEvent.
void showPopupMenu(int menu);
// Ctrl + letter raises the command while the window is the active window.
void addShortcut(int window, char letter, int command);

// ---- dialogs and message boxes ----------------------------------------

struct FileChoice {
    std::string name;  // full name, empty when cancelled
    int filterIndex = 0;
};

// filters: label and pattern pairs joined by "|", e.g. "Font (*.fnt)|*.fnt".
// startPath: a directory ending in a separator, optionally followed by a name.
// The open dialog returns typed names of missing files too; the save dialog
// asks nothing before a name of an existing file is returned.
FileChoice openFileDialog(std::string_view title, std::string_view startPath, std::string_view filters);
FileChoice saveFileDialog(std::string_view title, std::string_view startPath, std::string_view filters);
void messageBox(std::string_view title, std::string_view text);

// ---- images and drawing -----------------------------------------------

bool createImage(int image, int width, int height);  // black at first
// Cuts a rectangle of one image into a new image.
bool cutImage(int image, int sourceImage, Box box);
void freeImage(int image);  // freeing a missing image does nothing
const Raster* imageRaster(int image);

// At most one drawing is open at a time; it starts in filled mode.
bool startDrawingOnCanvas(int widget);
bool startDrawingOnImage(int image);
void setOutlinedMode(bool outlined);
void drawBox(Box box, Colour colour);
void drawImage(int image, int left, int top);
// The raster of the open drawing, for writing row spans directly; nullptr
// when no drawing is open.
Raster* drawingRaster();
// Ends the drawing; a canvas then shows it.
void endDrawing();

}  // namespace tk
