#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/binary_browser.h"
#include "editor/clash_marks.h"
#include "editor/run_journal.h"
#include "model/character_set.h"
#include "model/history.h"
#include "model/history_check.h"
#include "model/screen_map.h"
#include "toolkit/toolkit.h"

// A glyph picked up on the grid, from the press to the release.
struct GridDrag {
    bool active = false;
    int source = 0;
};

// What a glyph dropped on the grid does to the glyph under it.
enum class DragMode { Swap, Copy };

// The range that the two sliders and the check box choose: the sliders'
// positions, in either order, and whether the box is ticked.
struct RangeChoice {
    int begin = 0;
    int end = 0;
    bool ticked = false;
};

enum class FeedbackKind { None, Hover, Drag };

// What the last pointer move drew over the grid: the outline of the cell
// under the pointer, with the picked-up glyph beside it during a drag. It
// lasts until the grid canvas is drawn whole again.
struct PointerFeedback {
    FeedbackKind kind = FeedbackKind::None;
    tk::Point at;  // drawing-area pixels of the grid canvas
};

// A paint stroke on the glyph editor or the map: one gesture from the first
// button-down to the button-up that leaves no button held, wherever the
// pointer is then.
struct Stroke {
    tk::WidgetId canvas = tk::noWidget;  // noWidget while no stroke is open
    int lastX = 0;                       // the last position painted, canvas pixels
    int lastY = 0;
};

// What a stroke on the map paints into a cell.
enum class PaintTarget { Code, Colour, Both };

// The bit pair that the left button paints into a multicolour glyph, with
// its number: 00 background, 01 multicolour 1, 10 multicolour 2, 11 the
// cell's colour.
enum class PixelPair : std::uint8_t { Background = 0, Multicolour1 = 1, Multicolour2 = 2, CellColour = 3 };

// The tools of a colour screen: what the map paints, the colour it paints
// with, the multicolour pen, and the flash.
struct ScreenEditing {
    PaintTarget target = PaintTarget::Code;
    // A colour number of the C64 modes, or the Spectrum's attribute byte.
    std::uint8_t colour = 1;
    // Whether the colour was chosen since the current glyph became current;
    // until then "Paint both" paints the colour the glyph carries, if any.
    bool colourChosen = false;
    PixelPair pen = PixelPair::CellColour;
    bool showFlash = false;
    bool flashSwapped = false;  // the flash's second half second: ink and paper swapped
    bool flashTimer = false;    // the toolkit's timer runs, for the flash or the text cursor
};

// What the look of a glyph on the grid and in the editor is drawn from: the
// set's ink and paper, or the four colours of a multicolour glyph.
struct GlyphLook {
    bool multicolour = false;
    std::array<model::Colour, 4> colours{};  // by bit pair; [0] paper and [3] ink when not multicolour
    bool operator==(const GlyphLook&) const = default;
};

// What the pictures on screen were last drawn from, so that a change of a
// few glyphs redraws only what differs and still ends with the pixels of a
// full redraw. A picture whose drawing failed, or that shows something drawn
// on top, is not current and is drawn in full next time.
struct ShownPictures {
    bool gridImageCurrent = false;  // gridImage holds every glyph of the set
    // gridCanvas shows gridImage and the cursor, with the pointer feedback
    // over gridFeedbackCells alone.
    bool gridCanvasCurrent = false;
    int gridCursorCode = 0;  // the cell gridCanvas shows the cursor in
    model::GlyphSet gridFeedbackCells;
    Box gridOutlined;             // the outline of the feedback
    bool gridHoverShown = false;  // the feedback is a hover's outline alone
    bool editorCurrent = false;   // editorCanvas shows editorRows in editorInk and editorPaper
    std::array<std::uint8_t, model::glyphRows> editorRows{};
    model::Colour editorInk = 0;
    model::Colour editorPaper = 0;
    GlyphLook editorLook;     // the look editorCanvas was drawn in
    bool mapCurrent = false;  // mapCanvas shows the visible map with the current set
    bool mapFramed = false;   // the map window is sized for a colour mode's border and palette
    // In a colour mode, the codes and colour bytes that mapCanvas shows,
    // where mapCellsKnown, so that painting redraws only the cells that differ.
    bool mapCellsKnown = false;
    model::MapCells mapCodes{};
    model::MapColours mapColours{};
    // The cell of the map canvas that holds the text cursor's outline.
    bool textCursorDrawn = false;
    tk::Point textCursorAt;
    int mapScale = 1;               // the factor the map canvas is shown at
    bool positionLineMade = false;  // the label of the position line exists
    // The visible cells (x * 51 + y) that show glyph mapGlyphFound, found
    // once while the map's cells stay as last drawn; -1 while unknown.
    int mapGlyphFound = -1;
    std::vector<std::uint16_t> mapGlyphCells;
};

// The "View" menu's choices and the map's text cursor. At their start
// values the map window looks and behaves as it has always done.
struct ViewChoices {
    int zoom = 1;  // screen pixels per map pixel, 1 to 4
    bool typing = false;
    bool showRange = false;
    bool showPosition = false;
    tk::Point textCursor;           // the cell that typing writes next
    bool typingRun = false;         // typed cells not yet made one step of undo
    bool cursorHidden = false;      // the blink's second half second
    tk::Point pointerCell{-1, -1};  // the map cell under the pointer; -1 for none
    Box screenRoom;                 // the screen's area for windows, as at start
    tk::Point frameExtra;           // the map window's frame beyond its inner size
};

// The one record of a run: the model and what belongs to the screen.
struct EditorState {
    model::CharacterSet set;
    model::ScreenMap map;
    std::uint8_t currentCode = 0;
    std::int32_t cursorColumn = 0;  // written together with currentCode only
    std::int32_t cursorRow = 0;
    RangeChoice range;
    DragMode dragMode = DragMode::Swap;
    GridDrag drag;
    PointerFeedback feedback;
    Stroke stroke;
    std::string baseTitle = "tessery v2 0.9a";
    std::string lastDirectory;
    bool mapWindowAvailable = false;
    // The state folder's first problem has been shown; the run shows no other.
    bool stateFolderProblemShown = false;
    ScreenEditing screen;
    ViewChoices view;
    // The window a shortcut that runs a command was pressed in; noWindow
    // for a menu's choice.
    tk::WindowId commandWindow = tk::noWindow;
    model::History history;
    ShownPictures shown;
    model::WriteWatch watch;  // the model before the running handler, kept in debug builds only
    RunJournal journal;
    ClashMarks clashMarks;
    BinaryBrowser browser;
    // The enabled state last given to each stateful menu item, in the
    // order of the table's stateful commands: 1 or 0, -1 before the first.
    std::vector<std::int8_t> shownEnabled;
};

// Sets every field to its start value; lastDirectory becomes the current
// directory, which the toolkit gives ending in the platform's separator.
void initEditorState(EditorState& state);
