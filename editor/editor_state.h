#pragma once

#include <array>
#include <cstdint>
#include <string>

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

// What the pictures on screen were last drawn from, so that a change of a
// few glyphs redraws only what differs and still ends with the pixels of a
// full redraw. A picture whose drawing failed, or that shows something drawn
// on top, is not current and is drawn in full next time.
struct ShownPictures {
    bool gridImageCurrent = false;   // gridImage holds every glyph of the set
    bool gridCanvasCurrent = false;  // gridCanvas shows gridImage and the cursor, nothing else
    bool editorCurrent = false;      // editorCanvas shows editorRows in editorInk and editorPaper
    std::array<std::uint8_t, model::glyphRows> editorRows{};
    model::Colour editorInk = 0;
    model::Colour editorPaper = 0;
    bool mapCurrent = false;  // mapCanvas shows the visible map with the current set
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
    model::History history;
    ShownPictures shown;
    model::WriteWatch watch;  // the model before the running handler, kept in debug builds only
    RunJournal journal;
};

// Sets every field to its start value; lastDirectory becomes the current
// directory, which the toolkit gives ending in the platform's separator.
void initEditorState(EditorState& state);
