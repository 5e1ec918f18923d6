#include "editor/event_loop.h"

#include "editor/commands.h"
#include "editor/file_commands.h"
#include "editor/glyph_editor_view.h"
#include "editor/grid_events.h"
#include "editor/grid_view.h"
#include "editor/handles.h"
#include "editor/main_window.h"
#include "editor/map_view.h"
#include "editor/menus.h"
#include "editor/redraw.h"
#include "editor/status_texts.h"
#include "editor/stroke.h"

namespace {

void createGridImage(EditorState& state) {
    tk::createImage(gridImage, 256, 256);
    redrawGrid(state);
}

model::Changed handleWidgetEvent(EditorState& state, tk::WidgetId widget, tk::CanvasEvent type) {
    if (widget == gridCanvas) return handleGridEvent(state, type);
    if (widget == editorCanvas) return handleEditorEvent(state, type);
    if (widget == mapCanvas) return handleMapEvent(state, type);
    if (widget == rangeBeginSlider || widget == rangeEndSlider) updateRangeLabels();
    return model::nothing();
}

void showUndoState(const EditorState& state) {
    setUndoItems(model::canUndo(state.history, state.set, state.map),
                 model::canRedo(state.history, state.set, state.map));
}

StrokePhase strokePhase(bool openBefore, bool openAfter) {
    if (openAfter) return StrokePhase::Open;
    return openBefore ? StrokePhase::Ended : StrokePhase::None;
}

}  // namespace

// A stroke's changes are noted as they come and become one step at its end;
// undo and redo keep the history's record in step, so what they wrote makes
// no new step.
void afterHandler(EditorState& state, const model::Changed& changed, StrokePhase stroke) {
    model::noteChange(state.history, changed);
    if (stroke != StrokePhase::Open) model::recordStep(state.history, state.set, state.map);
    redrawChanged(state, changed);
    showUndoState(state);
}

void dispatchEvent(EditorState& state, const tk::Event& event) {
    switch (event.kind) {
        case tk::EventKind::FilesDropped:
            afterHandler(state, loadDroppedFont(state, tk::droppedNames()), StrokePhase::None);
            break;
        case tk::EventKind::Menu: dispatchMenuCommand(state, event.command); break;
        case tk::EventKind::CloseWindow:
            if (event.window == mainWindow) quitProgram();
            if (event.window == mapWindow) hideMapWindow();
            break;
        case tk::EventKind::Widget: dispatchWidgetEvent(state, event.widget, event.type); break;
        case tk::EventKind::None: break;
    }
}

void buildEditor(EditorState& state, int argc, char** argv) {
    tk::initToolkit(argc, argv);
    initEditorState(state);
    if (!openMainWindow(state.baseTitle)) quitProgram();
    createWidgets(rangeWidgets());
    state.set.glyphs.fill(0);
    loadCommandLineFont(state);
    createGridImage(state);
    createWidgets(shiftButtons());
    createWidgets(dataFieldWidget());
    createWidgets(editorWidget());
    redrawEditor(state);
    buildMenus();
    tk::acceptFileDrop(gridCanvas);
    state.map = model::startingMap();
    model::startHistory(state.history, state.set, state.map);
    showUndoState(state);
    openMapWindow(state);
    tk::setFocus(gridCanvas);
}

void startUp(EditorState& state, int argc, char** argv) {
    buildEditor(state, argc, argv);
    runEventLoop(state);
}

void runEventLoop(EditorState& state) {
    for (;;) {
        const tk::Event event = tk::waitEvent();
        // Escape ends the program the moment the wait returns, whatever it
        // brought, before that event is handled.
        if (tk::escapeDown()) quitProgram();
        dispatchEvent(state, event);
    }
}

void dispatchMenuCommand(EditorState& state, tk::CommandId command) {
    const Command* found = findCommand(command);
    if (found == nullptr) return;
    afterHandler(state, found->handler(state), StrokePhase::None);
}

void dispatchWidgetEvent(EditorState& state, tk::WidgetId widget, tk::CanvasEvent type) {
    const tk::CommandId button = buttonCommand(widget);
    if (button != tk::noCommand) {
        dispatchMenuCommand(state, button);
        return;
    }
    const bool strokeBefore = strokeOpen(state);
    const model::Changed changed = handleWidgetEvent(state, widget, type);
    afterHandler(state, changed, strokePhase(strokeBefore, strokeOpen(state)));
}

void quitProgram() {
    tk::releaseAll();
    tk::endProcess(0);
}
