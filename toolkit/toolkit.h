#pragma once

// The toolkit interface: windows, widgets, canvas events, menus, dialogs,
// message boxes, images and drawing, file drop and process state. Windows,
// widgets, menus, commands and images are addressed by small fixed numbers
// that the caller chooses, each of its own type so that one cannot stand
// for another. Two backends implement it and are chosen at link time:
// the Qt backend that users run and a headless backend that tests drive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/raster.h"

namespace tk {

// ---- handles ----------------------------------------------------------

enum class WindowId : std::int32_t {};
enum class WidgetId : std::int32_t {};
enum class MenuId : std::int32_t {};
enum class CommandId : std::int32_t {};
enum class ImageId : std::int32_t {};

// No window: a menu made for it is a pop-up menu.
constexpr WindowId noWindow{-1};
constexpr WidgetId noWidget{-1};
constexpr CommandId noCommand{-1};

template <typename Handle>
constexpr int numberOf(Handle handle) {
    return static_cast<int>(handle);
}

// ---- start and end ----------------------------------------------------

// Why no window could be shown with these process arguments and this
// environment (no display named, or none that answers), asked before
// initToolkit, which cannot report it; empty when windows can be shown.
std::string displayProblem(int argc, char** argv);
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
bool openWindow(WindowId window, int left, int top, int innerWidth, int innerHeight, std::string_view caption,
                WindowOptions options);
Point windowOuterPosition(WindowId window);
void resizeWindow(WindowId window, int outerLeft, int outerTop, int innerWidth, int innerHeight);
// Shows the window in front and activates it; a minimised window stays minimised.
void showWindow(WindowId window);
void hideWindow(WindowId window);
void setWindowCaption(WindowId window, std::string_view caption);
// The part of the primary screen that windows may take (without panels).
Box screenArea();
// How much wider and higher the window's outer frame is than its inner
// area; zero before a window manager has framed it, or without one.
Point windowFrameExtra(WindowId window);

// ---- widgets (each placed in the inner area of the window it names) -------

struct CanvasOptions {
    bool sunkenBorder = false;  // a 2-pixel border on every side
    bool focusOnClick = false;  // takes the keyboard focus when clicked
    bool takesText = false;     // reports every key press, repeats included, with its text (KeyDown)
};

constexpr int canvasBorder = 2;

bool createCanvas(WindowId window, WidgetId widget, Box outer, CanvasOptions options);
bool createLabel(WindowId window, WidgetId widget, Box outer, std::string_view text);      // text centred
bool createSlider(WindowId window, WidgetId widget, Box outer, int minimum, int maximum);  // horizontal, with ticks
bool createCheckBox(WindowId window, WidgetId widget, Box outer, std::string_view text);
bool createPushButton(WindowId window, WidgetId widget, Box outer, std::string_view text);
// Multi-line text field with a sunken border, right-aligned, not wrapping.
bool createTextField(WindowId window, WidgetId widget, Box outer);

void setWidgetText(WidgetId widget, std::string_view text);
void setTooltip(WidgetId widget, std::string_view text);
void setFocus(WidgetId widget);
// Resizes a widget; for a canvas the size is that of the drawing area.
void resizeWidget(WidgetId widget, Box outer);
// Shows a canvas's drawing area enlarged by a whole factor, each pixel
// repeated, never smoothed: the widget grows by it, drawings stay in the
// raster's own pixels, and pointer positions arrive divided by it. A
// canvas starts at factor 1.
void setCanvasScale(WidgetId widget, int factor);
int sliderPosition(WidgetId widget);
// Moves a slider from the program; raises no event.
void setSliderPosition(WidgetId widget, int position);
bool isChecked(WidgetId widget);
// Ticks or clears a check box from the program; raises no event.
void setChecked(WidgetId widget, bool checked);
// Lets the widget accept files dropped on it, with the copy action.
void acceptFileDrop(WidgetId widget);

// ---- events -----------------------------------------------------------

enum class EventKind : std::int32_t {
    None = 0,  // nothing of interest
    Widget = 1,
    Menu = 2,
    CloseWindow = 3,
    FilesDropped = 4,
    Timer = 5,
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
    MiddleButtonDown = 10,
    KeyDown = 11,  // only on a canvas that takes text
};

constexpr std::int32_t leftButton = 1;
constexpr std::int32_t rightButton = 2;
// Only reported as MiddleButtonDown; it is never among an event's buttons and
// holds no pointer, so a stroke of the other buttons goes on undisturbed.
constexpr std::int32_t middleButton = 4;

constexpr std::int32_t keyBackspace = 8;
constexpr std::int32_t keyReturn = 13;
constexpr std::int32_t keyPageUp = 33;
constexpr std::int32_t keyPageDown = 34;
constexpr std::int32_t keyEnd = 35;
constexpr std::int32_t keyHome = 36;
constexpr std::int32_t keyLeft = 37;
constexpr std::int32_t keyUp = 38;
constexpr std::int32_t keyRight = 39;
constexpr std::int32_t keyDown = 40;
constexpr std::int32_t keyInsert = 45;
constexpr std::int32_t keyDelete = 46;

// Only the handle of the event's kind is set: the widget (Widget,
// FilesDropped), the command (Menu; a shortcut's also names the window it
// was pressed in) or the window (CloseWindow); a Timer event has none. The values
// after it are as they were when the event arose.
struct Event {
    EventKind kind = EventKind::None;
    WidgetId widget = noWidget;
    CommandId command = noCommand;
    WindowId window = noWindow;
    CanvasEvent type = CanvasEvent::Other;
    Point pointer;             // canvas events: drawing-area pixels of the canvas
    int buttons = 0;           // canvas events: leftButton | rightButton
    bool shift = false;        // canvas button events: Shift was held
    int key = 0;               // KeyUp, KeyDown
    std::string text;          // KeyDown: what the key types, UTF-8; empty for none
    int position = 0;          // a slider's new position
    bool checked = false;      // a check box's new state
    std::string droppedNames;  // FilesDropped: the names joined by line feeds
};

inline Event widgetEvent(WidgetId widget, CanvasEvent type) {
    Event event;
    event.kind = EventKind::Widget;
    event.widget = widget;
    event.type = type;
    return event;
}
inline Event menuEvent(CommandId command) {
    Event event;
    event.kind = EventKind::Menu;
    event.command = command;
    return event;
}
inline Event closeEvent(WindowId window) {
    Event event;
    event.kind = EventKind::CloseWindow;
    event.window = window;
    return event;
}
inline Event dropEvent(WidgetId widget, std::string droppedNames) {
    Event event;
    event.kind = EventKind::FilesDropped;
    event.widget = widget;
    event.droppedNames = std::move(droppedNames);
    return event;
}

// Blocks until there is an event; may come back with EventKind::None.
Event waitEvent();

// ---- timer ------------------------------------------------------------

// The one repeating timer: a Timer event every interval milliseconds until
// stopped. Starting it again restarts it with the new interval. A Timer
// event is queued only when none is waiting, so a busy program never falls
// behind by more than one tick.
void startTimer(int intervalMilliseconds);
void stopTimer();

// ---- menus ------------------------------------------------------------

// A menu bar of a window, or a pop-up menu when window is noWindow.
bool createMenu(MenuId menu, WindowId window);
bool menuExists(MenuId menu);
// Sub-menus nest: items go into the innermost open sub-menu.
void beginSubMenu(MenuId menu, std::string_view title);
void endSubMenu(MenuId menu);
// A "\t" in the caption sets the shortcut text apart at the right.
void addMenuItem(MenuId menu, CommandId command, std::string_view caption);
void addMenuSeparator(MenuId menu);
void setMenuChecked(MenuId menu, CommandId command, bool checked);
bool menuChecked(MenuId menu, CommandId command);
// A disabled item is shown greyed and cannot be chosen; items start enabled.
void setMenuEnabled(MenuId menu, CommandId command, bool enabled);
bool menuEnabled(MenuId menu, CommandId command);
// Modal: shows a pop-up menu at the pointer; a choice raises its MenuEvent.
void showPopupMenu(MenuId menu);
// Ctrl + letter raises the command while the window is the active window.
// While a text field has the keyboard focus, the keys of its own text
// editing (Ctrl + Z, Y, Shift + Z, X, C, V and A) stay with the field.
void addShortcut(WindowId window, char letter, CommandId command);
// Ctrl + Shift + letter, likewise.
void addShiftShortcut(WindowId window, char letter, CommandId command);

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
// A one-line text field under the label, holding text at first; the text as
// confirmed, nullopt when cancelled.
std::optional<std::string> inputDialog(std::string_view title, std::string_view label, std::string_view text);
// A question with the buttons Yes and No; true when the answer is Yes.
bool questionBox(std::string_view title, std::string_view text);

// One entry of a picture list: its text (line feeds break it into lines)
// beside a small picture.
struct PictureEntry {
    std::string text;
    Raster picture;
};

// A list of entries under the label, the first selected at first; Return,
// the OK button or a double click choose the selected entry. Its index,
// nullopt when cancelled or when nothing is selected.
std::optional<std::size_t> pictureListDialog(std::string_view title, std::string_view label,
                                             const std::vector<PictureEntry>& entries);

// ---- clipboard --------------------------------------------------------

// What the system clipboard is given at once; an empty form is left out.
struct ClipboardForms {
    std::string type;   // a MIME type of the program's own, for bytes
    std::string bytes;  // exactly as given
    std::string text;   // UTF-8
    Raster picture;     // offered as a picture in the common image types
};

// Replaces what the clipboard holds.
void setClipboard(const ClipboardForms& forms);

enum class ClipboardHeld : std::int32_t {
    Nothing = 0,   // no such form, or an empty one
    Form = 1,      // read into form
    TooLarge = 2,  // beyond the reader's bound, so form is left empty
    // A picture offered encoded (PNG, BMP...) in more bytes than the
    // reader's bound for them, so form is left empty.
    EncodedTooLarge = 3,
};

template <typename Form>
struct ClipboardRead {
    ClipboardHeld held = ClipboardHeld::Nothing;
    Form form{};
};

// One form of what the clipboard holds now, from this program or another,
// read only within a bound: more than largestBytes bytes (text counted in
// UTF-8), or a picture wider or higher than largestSide pixels, is found
// too large from its size alone, before it is converted or decoded; so is
// a picture that another program offers encoded in more than
// largestEncodedBytes (the headless backend's pictures are never encoded).
ClipboardRead<std::string> clipboardBytes(std::string_view type, std::size_t largestBytes);
ClipboardRead<std::string> clipboardText(std::size_t largestBytes);
ClipboardRead<Raster> clipboardPicture(int largestSide, std::size_t largestEncodedBytes = SIZE_MAX);

// ---- images and drawing -----------------------------------------------

bool createImage(ImageId image, int width, int height);  // black at first
// Cuts a rectangle of one image into a new image.
bool cutImage(ImageId image, ImageId sourceImage, Box box);
void freeImage(ImageId image);  // freeing a missing image does nothing
const Raster* imageRaster(ImageId image);

// What a drawing on a canvas wrote: the whole raster, or these boxes of it.
struct DrawnBoxes {
    bool whole = false;
    std::vector<Box> boxes;
};

// A drawing on one canvas or image, open while the object lives; when it
// ends, a canvas shows what it wrote. It starts in filled mode. It is not
// open when there is no such canvas or image or the backend refuses it.
class Drawing {
public:
    explicit Drawing(WidgetId canvas);
    explicit Drawing(ImageId image);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    bool open() const { return target_ != nullptr; }
    void setOutlinedMode(bool outlined) { outlined_ = outlined; }
    void drawBox(Box box, Colour colour);
    void drawImage(ImageId image, int left, int top);
    // The raster, for writing row spans directly; the drawing must be open.
    // A canvas then shows the whole raster again; with the box that will be
    // written, only that box.
    Raster& raster();
    Raster& raster(Box willChange);

private:
    void noteDrawn(Box box);

    Raster* target_ = nullptr;
    WidgetId canvas_ = noWidget;  // noWidget on an image
    bool outlined_ = false;
    DrawnBoxes drawn_;
};

}  // namespace tk
