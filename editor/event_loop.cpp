#include "editor/event_loop.h"

#include <cstdio>
#include <string>
#include <vector>

#include "editor/binary_browser.h"
#include "editor/command_line.h"
#include "editor/commands.h"
#include "editor/file_commands.h"
#include "editor/flash.h"
#include "editor/glyph_editor_view.h"
#include "editor/grid_events.h"
#include "editor/grid_view.h"
#include "editor/handles.h"
#include "editor/main_window.h"
#include "editor/map_typing.h"
#include "editor/map_view.h"
#include "editor/menus.h"
#include "editor/redraw.h"
#include "editor/run_journal.h"
#include "editor/status_texts.h"
#include "editor/stroke.h"
#include "editor/view_commands.h"
#include "model/history_check.h"

namespace {

void createGridImage(EditorState& state) {
    tk::createImage(gridImage, 256, 256);
    redrawGrid(state);
}

StateChange rangeChange() { return screenChange(&StateChange::range); }

StateChange handleWidgetEvent(EditorState& state, const tk::Event& event) {
    const tk::WidgetId widget = event.widget;
    if (widget == gridCanvas) return handleGridEvent(state, event);
    if (widget == editorCanvas) return {handleEditorEvent(state, event)};
    if (widget == mapCanvas) return handleMapEvent(state, event);
    if (isBrowserWidget(widget)) return handleBrowserEvent(state, event);
    if (widget == rangeBeginSlider) {
        state.range.begin = event.position;
        return rangeChange();
    }
    if (widget == rangeEndSlider) {
        state.range.end = event.position;
        return rangeChange();
    }
    if (widget == rangeCheck) {
        state.range.ticked = event.checked;
        return rangeChange();
    }
    return {};
}

std::string_view widgetHandlerName(tk::WidgetId widget) {
    if (widget == gridCanvas) return "handleGridEvent";
    if (widget == editorCanvas) return "handleEditorEvent";
    if (widget == mapCanvas) return "handleMapEvent";
    if (isBrowserWidget(widget)) return "handleBrowserEvent";
    return "the range's widgets";
}

void showRange(const EditorState& state) {
    tk::setSliderPosition(rangeBeginSlider, state.range.begin);
    tk::setSliderPosition(rangeEndSlider, state.range.end);
    tk::setChecked(rangeCheck, state.range.ticked);
    updateRangeLabels(state);
}

// What belongs to the screen, after the views: the cursor and its caption,
// the colour to paint with, the map's own picture, the pointer feedback,
// the range's widgets, the flash's timer, the menus, then the pop-up.
void showScreenState(EditorState& state, const StateChange& change) {
    if (change.cursor) redrawCursor(state);
    if (change.colourChoice) {
        showColourChoice(state);
    } else if (change.cursor) {
        redrawPaletteRow(state);
    }
    if (change.mapPicture) drawMap(state);
    showViewState(state, change, change.mapPicture || model::kindOf(change.model) != model::ChangeKind::Nothing);
    if (change.feedback) drawPointerFeedback(state);
    if (change.range) showRange(state);
    // The frame of the range follows the range.
    if (change.rangeFrame || (change.range && state.view.showRange)) redrawGrid(state);
    if (change.browser) drawBrowser(state);
    keepFlashTimer(state);
    showCommandStates(state, change.dragMode || change.checks || change.model.screen || change.model.mapSize);
    if (change.rangePopup && tk::menuExists(rangePopup)) tk::showPopupMenu(rangePopup);
}

// A run of typing goes on through the keys that type or type nothing, the releases of keys
// on the map, idle pointer moves and the timer; anything else makes it one
// step of undo before it is handled.
bool continuesTyping(const tk::Event& event) {
    using E = tk::CanvasEvent;
    if (event.kind == tk::EventKind::Timer || event.kind == tk::EventKind::None) return true;
    if (event.kind != tk::EventKind::Widget) return false;
    // Shift and the other keys that type nothing leave the run going.
    if (event.widget == mapCanvas && event.type == E::KeyDown) return event.key == 0 || typesIntoMap(event);
    if (event.widget == mapCanvas && event.type == E::KeyUp) return true;
    return (event.type == E::PointerMove || event.type == E::PointerEnter) && event.buttons == 0;
}

bool typedIntoMap(const EditorState& state, const tk::Event& event) {
    return state.view.typing && event.widget == mapCanvas && event.type == tk::CanvasEvent::KeyDown &&
           typesIntoMap(event);
}

StrokePhase strokePhase(bool openBefore, bool openAfter) {
    if (openAfter) return StrokePhase::Open;
    return openBefore ? StrokePhase::Ended : StrokePhase::None;
}

// Help and version print without a display; without a display there is no
// editor to start, which is said before the toolkit would abort.
void answerCommandLine(int argc, char** argv) {
    const CommandLineRequest request = commandLineRequest(std::vector<std::string>(argv + 1, argv + argc));
    if (request == CommandLineRequest::Help) {
        std::fputs(std::string(helpText()).c_str(), stdout);
        tk::endProcess(0);
    }
    if (request == CommandLineRequest::Version) {
        std::fputs(versionText().c_str(), stdout);
        tk::endProcess(0);
    }
    if (const std::string problem = tk::displayProblem(argc, argv); !problem.empty()) {
        std::fputs(noDisplayText(problem).c_str(), stderr);
        tk::endProcess(1);
    }
}

}  // namespace

// A stroke's changes, and a run of typing's, are noted as they come and become one step at its end;
// undo and redo keep the history's record in step, so what they wrote makes
// no new step.
void afterHandler(EditorState& state, const StateChange& change, StrokePhase stroke, std::string_view handler) {
    model::noteChange(state.history, change.model);
    model::checkEverythingReported(state.watch, change.model, state.set, state.map, handler);
    // A run of typing is still open only through the events that go on with it.
    if (stroke != StrokePhase::Open && !state.view.typingRun) {
        model::recordStep(state.history, state.set, state.map);
        journalHistory(state);
    }
    redrawChanged(state, change.model);
    showScreenState(state, change);
}

void dispatchEvent(EditorState& state, const tk::Event& event) {
    if (state.view.typingRun && !continuesTyping(event)) endTypingRun(state);
    switch (event.kind) {
        case tk::EventKind::FilesDropped:
            model::watchWrites(state.watch, state.set, state.map);
            afterHandler(state, {loadDroppedFont(state, event.droppedNames)}, StrokePhase::None, "loadDroppedFont");
            break;
        case tk::EventKind::Menu:
            state.commandWindow = event.window;
            dispatchMenuCommand(state, event.command);
            state.commandWindow = tk::noWindow;
            break;
        case tk::EventKind::CloseWindow:
            if (event.window == mainWindow) quitRun(state, journal::RunEnd::WindowClosed);
            if (event.window == mapWindow) hideMapWindow();
            if (event.window == browserWindow) closeBrowser(state);
            break;
        case tk::EventKind::Widget: dispatchWidgetEvent(state, event); break;
        case tk::EventKind::Timer:
            model::watchWrites(state.watch, state.set, state.map);
            afterHandler(state, flashTick(state), StrokePhase::None, "flashTick");
            break;
        case tk::EventKind::None: break;
    }
}

void buildEditor(EditorState& state, int argc, char** argv) {
    tk::initToolkit(argc, argv);
    initEditorState(state);
    state.view.screenRoom = tk::screenArea();
    if (!openMainWindow(state.baseTitle)) quitProgram();
    createWidgets(rangeWidgets());
    state.set.glyphs.fill(0);
    loadCommandLineFont(state);
    createGridImage(state);
    createWidgets(shiftButtons());
    createWidgets(dataFieldWidget());
    createWidgets(editorWidget());
    redrawEditor(state);
    buildMenus(state);
    tk::acceptFileDrop(gridCanvas);
    state.map = model::startingMap();
    model::startHistory(state.history, state.set, state.map);
    showCommandStates(state, false);
    openMapWindow(state);
    if (state.mapWindowAvailable) addMapWindowShortcuts();
    // The View menu's items that need the map window.
    showCommandStates(state, false);
    tk::setFocus(gridCanvas);
    startJournal(state);
}

void startUp(EditorState& state, int argc, char** argv) {
    answerCommandLine(argc, argv);
    buildEditor(state, argc, argv);
    runEventLoop(state);
}

void runEventLoop(EditorState& state) {
    for (;;) {
        const tk::Event event = tk::waitEvent();
        // Escape ends the program the moment the wait returns, whatever it
        // brought, before that event is handled.
        if (tk::escapeDown()) quitRun(state, journal::RunEnd::Escape);
        dispatchEvent(state, event);
    }
}

void dispatchMenuCommand(EditorState& state, tk::CommandId command) {
    const Command* found = findCommand(command);
    if (found == nullptr) return;
    model::watchWrites(state.watch, state.set, state.map);
    afterHandler(state, found->handler(state), StrokePhase::None, found->caption);
}

void dispatchWidgetEvent(EditorState& state, const tk::Event& event) {
    const tk::CommandId button = buttonCommand(event.widget);
    if (button != tk::noCommand) {
        dispatchMenuCommand(state, button);
        return;
    }
    const bool strokeBefore = strokeOpen(state);
    model::watchWrites(state.watch, state.set, state.map);
    const StateChange change = handleWidgetEvent(state, event);
    const bool typed = typedIntoMap(state, event);
    if (typed && model::kindOf(change.model) != model::ChangeKind::Nothing) state.view.typingRun = true;
    afterHandler(state, change, strokePhase(strokeBefore, strokeOpen(state)), widgetHandlerName(event.widget));
}

void quitRun(EditorState& state, journal::RunEnd how) {
    endTypingRun(state);
    endJournal(state, how);
    quitProgram();
}

void quitProgram() {
    tk::releaseAll();
    tk::endProcess(0);
}
