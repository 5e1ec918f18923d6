/*
 * Holds the fixed table from which menus, shortcuts and command dispatch are made, and the lookups
 * into it. Thin function templates adapt the command functions to the one handler signature, with
 * the size, mode or kind as a template argument, and matching tests read the state for check marks
 * and enabling. Small constexpr helpers build the entries at compile time. A raised number goes
 * through findCommand to its entry, whose handler changes the state and returns what changed. The
 * table is constant, so the spans and pointers given out stay valid while the program runs.
 */
#include "editor/commands.h"

#include <algorithm>

#include "editor/binary_browser.h"
#include "editor/clipboard_commands.h"
#include "editor/command_ids.h"
#include "editor/edit_commands.h"
#include "editor/event_loop.h"
#include "editor/file_commands.h"
#include "editor/history_commands.h"
#include "editor/interchange_commands.h"
#include "editor/picture_command.h"
#include "editor/project_commands.h"
#include "editor/recover_command.h"
#include "editor/screen_commands.h"
#include "editor/undo_commands.h"
#include "editor/view_commands.h"

namespace {

using model::BuiltIn;
using model::Changed;
using model::GlyphTransform;
using model::ScreenColour;
using model::ScreenMode;

// A handler that changes the model only.
template <Changed (*Handler)(EditorState&)>
StateChange onModel(EditorState& state) {
    // The handler is a template argument, not a run-time value, so each instance is a plain
    // function whose address fits CommandHandler. Its Changed is wrapped because the dispatcher
    // expects a StateChange.
    return StateChange{Handler(state)};
}

// Each kind gives the table a function of its own, as a CommandHandler has no parameter through
// which an item could pass its kind.
template <GlyphTransform Kind>
StateChange transform(EditorState& state) {
    return StateChange{transformCommand(state, Kind)};
}

// Length is the number of bytes to save, eight for each glyph: 768 for 96 glyphs, 1024 for 128,
// 2048 for 256. mapSaveLength goes in by the same parameter to ask for the character map instead.
template <std::int32_t Length>
StateChange save(EditorState& state) {
    return StateChange{saveCommand(state, Length)};
}

// Columns come first, then rows. Items of two menus use this, and mapSize<32, 24> in both is the
// same function.
template <int Columns, int Rows>
StateChange mapSize(EditorState& state) {
    return StateChange{mapSizeCommand(state, Columns, Rows)};
}

template <BuiltIn Which>
StateChange builtInSet(EditorState& state) {
    return StateChange{builtInSetCommand(state, Which)};
}

template <model::ScreenMode Mode>
StateChange screenMode(EditorState& state) {
    return screenModeCommand(state, Mode);
}

// Each mode's item tests for its own mode, so at most one of the group is checked. The mark is
// read from the map, not kept in the item, so it also follows a mode set by other means.
template <model::ScreenMode Mode>
bool modeIs(const EditorState& state) {
    return state.map.mode == Mode;
}

// Which selects the colour to change; the seven colour items share one command function.
template <model::ScreenColour Which>
StateChange screenColour(EditorState& state) {
    return StateChange{screenColourCommand(state, Which)};
}

template <PaintTarget Target>
StateChange paintTarget(EditorState& state) {
    return paintTargetCommand(state, Target);
}

// Compared for equality, so with Both chosen neither "Paint code" nor "Paint colour" is checked.
template <PaintTarget Target>
bool painting(const EditorState& state) {
    return state.screen.target == Target;
}

template <PixelPair Pen>
StateChange pen(EditorState& state) {
    return penCommand(state, Pen);
}

template <PixelPair Pen>
bool penIs(const EditorState& state) {
    return state.screen.pen == Pen;
}

bool flashShown(const EditorState& state) { return state.screen.showFlash; }

template <int Zoom>
StateChange mapZoom(EditorState& state) {
    return mapZoomCommand(state, Zoom);
}

// Gives the check mark, while zoomFitting decides whether the item is enabled; each zoom item
// carries both tests.
template <int Zoom>
bool zoomChosen(const EditorState& state) {
    return zoomIs(state, Zoom);
}

template <int Zoom>
bool zoomFitting(const EditorState& state) {
    return zoomAvailable(state, Zoom);
}

// This and the next two are independent flags of the view, so any combination of them may be
// checked, unlike the modes and pens.
bool typing(const EditorState& state) { return state.view.typing; }
bool rangeShown(const EditorState& state) { return state.view.showRange; }
bool positionShown(const EditorState& state) { return state.view.showPosition; }

StateChange quit(EditorState& state) { quitRun(state, journal::RunEnd::Quit); }

// Leaves the command at its defaults, with the id tk::noCommand and no handler, so a Begin must
// not be dispatched.
constexpr MenuEntry begin(std::string_view title) { return {MenuEntryKind::Begin, title, {}}; }
constexpr MenuEntry end() { return {MenuEntryKind::End, "", {}}; }
constexpr MenuEntry separator() { return {MenuEntryKind::Separator, "", {}}; }
// The shortcut is the last parameter so that it can be left out, but it stands before the handler
// in Command, hence the changed order in the braces. The enabled and checked tests stay nullptr
// until a wrapper sets them.
constexpr MenuEntry item(tk::CommandId id, std::string_view caption, CommandHandler handler, char shortcut = 0) {
    return {MenuEntryKind::Item, "", {id, caption, shortcut, handler}};
}
// The entry is taken by value and the changed copy returned, so this and checkedWhen can be nested
// in either order. Each sets its own test and keeps the other's: the zoom items go through both.
constexpr MenuEntry enabledWhen(MenuEntry entry, CommandTest enabled) {
    entry.command.enabled = enabled;
    return entry;
}
constexpr MenuEntry checkedWhen(MenuEntry entry, CommandTest checked) {
    entry.command.checked = checked;
    return entry;
}

namespace c = command;

// Every Begin needs its End, since the nesting rests on their order alone: the first End under
// "File" closes "Save", and the item after it belongs to "File" again. A number may stand in one
// item only, as findCommand stops at the first match. The shortcut letters O, I, Z, Y, C and V are
// taken; a new item needs another one.
constexpr MenuEntry table[] = {
    begin("File"),
    item(c::open, "Open...", onModel<openCommand>, 'O'),
    begin("Save"),
    item(c::saveZx768, "ZX 96 chars(768bytes)", save<768>),
    item(c::saveAtari1024, "Atari 128 chars(1024bytes)", save<1024>),
    item(c::saveIbm2048, "IBM 256 chars(2048bytes)", save<2048>),
    separator(),
    item(c::saveCharacterMap, "Character_map", save<mapSaveLength>),
    end(),
    item(c::quit, "Quit", quit),
    end(),
    begin("Char"),
    begin("Map"),
    item(c::mapZx32x24, "ZX 32x24", mapSize<32, 24>),
    item(c::mapAtari40x24, "Atari/C64 40x24", mapSize<40, 24>),
    item(c::mapPc80x50, "PC 80x50", mapSize<80, 50>),
    item(c::mapUssr64x30, "USSR 64x30", mapSize<64, 30>),
    separator(),
    item(c::fillMap, "Fill map with current char", onModel<fillMapCommand>),
    end(),
    begin("Charset"),
    item(c::setIbmPcCga, "IBM PC CGA", builtInSet<BuiltIn::IbmPcCga>),
    item(c::setIbmPc866, "IBM PC 866", builtInSet<BuiltIn::IbmPc866>),
    separator(),
    item(c::setZxSpectrum, "ZX Spectrum", builtInSet<BuiltIn::ZxSpectrum>),
    item(c::setZx80, "ZX80", builtInSet<BuiltIn::Zx80>),
    item(c::setJupiterAce, "Jupiter Ace", builtInSet<BuiltIn::JupiterAce>),
    separator(),
    item(c::setC64Caps, "C64 CAPS", builtInSet<BuiltIn::C64Caps>),
    item(c::setAtariXl, "Atari XL", builtInSet<BuiltIn::AtariXl>),
    item(c::setMicrosha, "Microsha(USSR)", builtInSet<BuiltIn::Microsha>),
    end(),
    separator(),
    checkedWhen(item(c::dragModeSwap, "Drag mode:swap", dragModeSwapCommand), swapping),
    checkedWhen(item(c::dragModeCopy, "Drag mode:copy", dragModeCopyCommand), copying),
    separator(),
    item(c::eraseCharset, "Erase all charset", onModel<eraseCharsetCommand>),
    item(c::clearCharacter, "Clear character", transform<GlyphTransform::Clear>),
    item(c::invert, "Invert", transform<GlyphTransform::Invert>, 'I'),
    item(c::revertLeftRight, "Revert char left-right", transform<GlyphTransform::RevertLeftRight>),
    item(c::revertUpDown, "Revert char up-down", transform<GlyphTransform::RevertUpDown>),
    separator(),
    item(c::setBeginRange, "Set begin range", setBeginRangeCommand),
    item(c::setEndRange, "Set end range", setEndRangeCommand),
    item(c::copyRangeToCurrent, "Copy data range to current", onModel<copyRangeToCurrentCommand>),
    separator(),
    item(c::shiftLeft, "Char shift left", transform<GlyphTransform::ShiftLeft>),
    item(c::shiftRight, "Char shift right", transform<GlyphTransform::ShiftRight>),
    item(c::shiftUp, "Char shift up", transform<GlyphTransform::ShiftUp>),
    item(c::shiftDown, "Char shift down", transform<GlyphTransform::ShiftDown>),
    end(),
    begin("Edit"),
    enabledWhen(item(c::undo, "Undo", onModel<undoCommand>, 'Z'), undoAvailable),
    enabledWhen(item(c::redo, "Redo", onModel<redoCommand>, 'Y'), redoAvailable),
    separator(),
    item(c::copy, "Copy", onModel<copyCommand>, 'C'),
    item(c::paste, "Paste", pasteOrTypeCommand, 'V'),
    separator(),
    item(c::recoverWork, "Recover Work...", recoverWorkCommand),
    item(c::fileHistory, "File History...", onModel<fileHistoryCommand>),
    end(),
    begin("Formats"),
    item(c::importGlyphs, "Import...", onModel<importCommand>),
    item(c::exportGlyphs, "Export...", onModel<exportCommand>),
    item(c::pictureToScreen, "Picture to Screen...", pictureToScreenCommand),
    item(c::findInBinary, "Find in Binary...", findInBinaryCommand),
    end(),
    begin("Screen"),
    checkedWhen(item(c::screenPlain, "Plain", screenMode<ScreenMode::Plain>), modeIs<ScreenMode::Plain>),
    checkedWhen(item(c::screenC64Hires, "C64 hires", screenMode<ScreenMode::C64Hires>), modeIs<ScreenMode::C64Hires>),
    checkedWhen(item(c::screenC64Multicolour, "C64 multicolour", screenMode<ScreenMode::C64Multicolour>),
                modeIs<ScreenMode::C64Multicolour>),
    checkedWhen(
        item(c::screenC64ExtendedBackground, "C64 extended background", screenMode<ScreenMode::C64ExtendedBackground>),
        modeIs<ScreenMode::C64ExtendedBackground>),
    checkedWhen(item(c::screenZxAttributes, "ZX Spectrum attributes", screenMode<ScreenMode::ZxAttributes>),
                modeIs<ScreenMode::ZxAttributes>),
    separator(),
    item(c::screenC64Size, "40x25 (C64)", mapSize<40, 25>),
    item(c::screenZxSize, "32x24 (ZX Spectrum)", mapSize<32, 24>),
    separator(),
    begin("Screen colours"),
    item(c::backgroundColour, "Background colour...", screenColour<ScreenColour::Background>),
    item(c::background1Colour, "Background 1...", screenColour<ScreenColour::Background1>),
    item(c::background2Colour, "Background 2...", screenColour<ScreenColour::Background2>),
    item(c::background3Colour, "Background 3...", screenColour<ScreenColour::Background3>),
    item(c::multicolour1Colour, "Multicolour 1...", screenColour<ScreenColour::Multicolour1>),
    item(c::multicolour2Colour, "Multicolour 2...", screenColour<ScreenColour::Multicolour2>),
    item(c::borderColour, "Border colour...", screenColour<ScreenColour::Border>),
    end(),
    checkedWhen(item(c::showFlash, "Show flash", showFlashCommand), flashShown),
    separator(),
    checkedWhen(item(c::paintCode, "Paint code", paintTarget<PaintTarget::Code>), painting<PaintTarget::Code>),
    checkedWhen(item(c::paintColour, "Paint colour", paintTarget<PaintTarget::Colour>), painting<PaintTarget::Colour>),
    checkedWhen(item(c::paintBoth, "Paint both", paintTarget<PaintTarget::Both>), painting<PaintTarget::Both>),
    item(c::colourToPaint, "Colour to paint...", paintColourNumberCommand),
    item(c::fillScreenColour, "Fill Screen with Colour", onModel<fillScreenColourCommand>),
    separator(),
    item(c::setGlyphColour, "Set Glyph Colour", onModel<setGlyphColourCommand>),
    item(c::clearGlyphColour, "Clear Glyph Colour", onModel<clearGlyphColourCommand>),
    separator(),
    checkedWhen(item(c::penBackground, "Pen: background (1)", pen<PixelPair::Background>),
                penIs<PixelPair::Background>),
    checkedWhen(item(c::penMulticolour1, "Pen: multicolour 1 (2)", pen<PixelPair::Multicolour1>),
                penIs<PixelPair::Multicolour1>),
    checkedWhen(item(c::penMulticolour2, "Pen: multicolour 2 (3)", pen<PixelPair::Multicolour2>),
                penIs<PixelPair::Multicolour2>),
    checkedWhen(item(c::penCellColour, "Pen: cell colour (4)", pen<PixelPair::CellColour>),
                penIs<PixelPair::CellColour>),
    separator(),
    item(c::openProject, "Open Project...", onModel<openProjectCommand>),
    item(c::saveProject, "Save Project...", onModel<saveProjectCommand>),
    end(),
    begin("View"),
    checkedWhen(enabledWhen(item(c::mapZoom1, "Map zoom x1", mapZoom<1>), zoomFitting<1>), zoomChosen<1>),
    checkedWhen(enabledWhen(item(c::mapZoom2, "x2", mapZoom<2>), zoomFitting<2>), zoomChosen<2>),
    checkedWhen(enabledWhen(item(c::mapZoom3, "x3", mapZoom<3>), zoomFitting<3>), zoomChosen<3>),
    checkedWhen(enabledWhen(item(c::mapZoom4, "x4", mapZoom<4>), zoomFitting<4>), zoomChosen<4>),
    separator(),
    checkedWhen(item(c::typeIntoMap, "Type into map", typeIntoMapCommand), typing),
    checkedWhen(item(c::showRangeInGrid, "Show range", showRangeCommand), rangeShown),
    checkedWhen(item(c::showPointerPosition, "Show position", showPositionCommand), positionShown),
    separator(),
    enabledWhen(item(c::showCharacterMap, "Character Map", characterMapCommand), mapWindowAvailable),
    item(c::previewText, "Preview Text...", previewTextCommand),
    end(),
};

// Gives redo a second shortcut, Ctrl+Shift+Z beside the Ctrl+Y of its item. Command has room for
// one letter, so further keys go here. Menus do not show them, as menuCaption reads the item's own
// letter.
constexpr ShiftShortcut shiftKeys[] = {{'Z', c::redo}};

// Only numbers are listed; caption, handler and tests stand in the table. A number added here
// needs an item there, or findCommand returns nullptr for it.
constexpr tk::CommandId popup[] = {c::setBeginRange, c::setEndRange, c::copyRangeToCurrent};

}  // namespace

std::span<const MenuEntry> commandTable() { return table; }

std::span<const ShiftShortcut> shiftShortcuts() { return shiftKeys; }

std::span<const tk::CommandId> rangePopupCommands() { return popup; }

// Searches the table from the front. The kind is tested because the other entries hold a default
// Command: without that test, tk::noCommand would match the first Begin instead of giving nullptr.
// The pointer leads into the table, so the caller must not free it.
const Command* findCommand(tk::CommandId id) {
    const auto found = std::find_if(std::begin(table), std::end(table), [id](const MenuEntry& entry) {
        return entry.kind == MenuEntryKind::Item && entry.command.id == id;
    });
    return found == std::end(table) ? nullptr : &found->command;
}

// "Undo" with the letter Z becomes "Undo\tCtrl+Z"; a command without a shortcut gets no tab.
std::string menuCaption(const Command& command) {
    std::string caption(command.caption);
    if (command.shortcut != 0) caption.append("\tCtrl+").push_back(command.shortcut);
    return caption;
}
