#include "editor/event_loop.h"

#include "editor/file_commands.h"
#include "editor/glyph_editor_view.h"
#include "editor/grid_view.h"
#include "editor/main_window.h"
#include "editor/map_view.h"
#include "editor/menu_commands.h"
#include "editor/menus.h"
#include "editor/numbers.h"
#include "editor/refresh.h"
#include "editor/status_texts.h"
#include "model/builtin_sets.h"
#include "model/glyph_transforms.h"
#include "model/set_edits.h"

namespace {

void createGridImage(const EditorState& state) {
    tk::createImage(gridImage, 256, 256);
    redrawGrid(state);
}

void handleGridEvent(EditorState& state, tk::CanvasEvent type) {
    using E = tk::CanvasEvent;
    const int x = tk::pointerX();
    const int y = tk::pointerY();
    if (type == E::RightClick) {
        selectUnderPointer(state, x, y);
        if (tk::menuExists(rangePopup)) tk::showPopupMenu(rangePopup);
    } else if (type == E::KeyUp) {
        const int key = tk::keyCode();
        if (key == tk::keyInsert) insertGlyph(state);
        if (key == tk::keyDelete) deleteGlyph(state);
        handleGridArrowKey(state, key);
    } else if (type == E::PointerMove) {
        if (state.dragActive == 1) {
            drawDragFeedback(state, x, y);
        } else {
            drawHoverFeedback(state, x, y);
        }
    } else if (type == E::LeftClick) {
        selectUnderPointer(state, x, y);
    } else if (type == E::LeftButtonDown) {
        beginDrag(state, x, y);
    } else if (type == E::LeftButtonUp) {
        dropGlyph(state, x, y);
    }
}

void applyShiftButton(EditorState& state, int widget) {
    switch (widget) {
        case shiftLeftButton: applyGlyphTransform(state, GlyphTransform::ShiftLeft); break;
        case shiftRightButton: applyGlyphTransform(state, GlyphTransform::ShiftRight); break;
        case shiftUpButton: applyGlyphTransform(state, GlyphTransform::ShiftUp); break;
        case shiftDownButton: applyGlyphTransform(state, GlyphTransform::ShiftDown); break;
        default: break;
    }
}

}  // namespace

void dispatchEvent(EditorState& state, const tk::Event& event) {
    switch (event.kind) {
        case tk::EventKind::FilesDropped:
            loadFontFile(state, tk::droppedNames());
            refreshAll(state);
            break;
        case tk::EventKind::Menu: dispatchMenuCommand(state, event.number); break;
        case tk::EventKind::CloseWindow:
            if (event.number == mainWindow) quitProgram();
            if (event.number == mapWindow) hideMapWindow();
            break;
        case tk::EventKind::Widget: dispatchWidgetEvent(state, event.number, event.type); break;
        case tk::EventKind::None: break;
    }
}

void buildEditor(EditorState& state, int argc, char** argv) {
    tk::initToolkit(argc, argv);
    initEditorState(state);
    if (!openMainWindow(state.baseTitle)) quitProgram();
    createWidgets(rangeWidgets());
    state.glyphBuffer.fill(0);
    loadCommandLineFont(state);
    createGridImage(state);
    createWidgets(shiftButtons());
    createWidgets(dataFieldWidget());
    createWidgets(editorWidget());
    redrawEditor(state);
    buildMenus();
    tk::acceptFileDrop(gridCanvas);
    buildBitReverseTable(state);
    initScreenMap(state);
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

void dispatchMenuCommand(EditorState& state, int command) {
    using C = MenuCommand;
    switch (static_cast<MenuCommand>(command)) {
        case C::Open: openFile(state); break;
        case C::Quit: quitProgram();
        case C::SaveZx768: saveData(state, 768); break;
        case C::SaveAtari1024: saveData(state, 1024); break;
        case C::SaveIbm2048: saveData(state, 2048); break;
        case C::SaveCharacterMap: saveData(state, mapSaveLength); break;
        case C::Invert: applyGlyphTransform(state, GlyphTransform::Invert); break;
        case C::RevertLeftRight: applyGlyphTransform(state, GlyphTransform::RevertLeftRight); break;
        case C::RevertUpDown: applyGlyphTransform(state, GlyphTransform::RevertUpDown); break;
        case C::ClearCharacter: applyGlyphTransform(state, GlyphTransform::Clear); break;
        case C::ShiftLeft: applyGlyphTransform(state, GlyphTransform::ShiftLeft); break;
        case C::ShiftRight: applyGlyphTransform(state, GlyphTransform::ShiftRight); break;
        case C::ShiftUp: applyGlyphTransform(state, GlyphTransform::ShiftUp); break;
        case C::ShiftDown: applyGlyphTransform(state, GlyphTransform::ShiftDown); break;
        case C::EraseCharset: eraseCharset(state); break;
        case C::SetBeginRange: setBeginRange(state); break;
        case C::SetEndRange: setEndRange(state); break;
        case C::DragModeSwap: setDragMode(DragMode::Swap); break;
        case C::DragModeCopy: setDragMode(DragMode::Copy); break;
        case C::CopyRangeToCurrent: copyRangeToCurrent(state); break;
        case C::MapZx32x24: setMapSize(state, 32, 24); break;
        case C::MapAtari40x24: setMapSize(state, 40, 24); break;
        case C::MapPc80x50: setMapSize(state, 80, 50); break;
        case C::MapUssr64x30: setMapSize(state, 64, 30); break;
        case C::FillMap: fillMap(state); break;
        case C::SetIbmPcCga:
        case C::SetC64Caps:
        case C::SetAtariXl:
        case C::SetIbmPc866:
        case C::SetZxSpectrum:
        case C::SetZx80:
        case C::SetMicrosha:
        case C::SetJupiterAce: loadBuiltInSet(state, command); break;
        default: break;
    }
}

void dispatchWidgetEvent(EditorState& state, int widget, tk::CanvasEvent type) {
    switch (widget) {
        case gridCanvas: handleGridEvent(state, type); break;
        case editorCanvas: handleEditorEvent(state, type); break;
        case mapCanvas: paintMapCell(state, type); break;
        case rangeBeginSlider:
        case rangeEndSlider: updateRangeLabels(); break;
        case shiftLeftButton:
        case shiftRightButton:
        case shiftUpButton:
        case shiftDownButton: applyShiftButton(state, widget); break;
        default: break;
    }
}

void quitProgram() {
    tk::releaseAll();
    tk::endProcess(0);
}
