#include "editor/commands.h"

#include <algorithm>

#include "editor/clipboard_commands.h"
#include "editor/command_ids.h"
#include "editor/edit_commands.h"
#include "editor/event_loop.h"
#include "editor/file_commands.h"
#include "editor/history_commands.h"
#include "editor/interchange_commands.h"
#include "editor/recover_command.h"
#include "editor/undo_commands.h"

namespace {

using model::BuiltIn;
using model::Changed;
using model::GlyphTransform;

// A handler that changes the model only.
template <Changed (*Handler)(EditorState&)>
StateChange onModel(EditorState& state) {
    return StateChange{Handler(state)};
}

template <GlyphTransform Kind>
StateChange transform(EditorState& state) {
    return StateChange{transformCommand(state, Kind)};
}

template <std::int32_t Length>
StateChange save(EditorState& state) {
    return StateChange{saveCommand(state, Length)};
}

template <int Columns, int Rows>
StateChange mapSize(EditorState& state) {
    return StateChange{mapSizeCommand(state, Columns, Rows)};
}

template <BuiltIn Which>
StateChange builtInSet(EditorState& state) {
    return StateChange{builtInSetCommand(state, Which)};
}

StateChange quit(EditorState& state) { quitRun(state, journal::RunEnd::Quit); }

constexpr MenuEntry begin(std::string_view title) { return {MenuEntryKind::Begin, title, {}}; }
constexpr MenuEntry end() { return {MenuEntryKind::End, "", {}}; }
constexpr MenuEntry separator() { return {MenuEntryKind::Separator, "", {}}; }
constexpr MenuEntry item(tk::CommandId id, std::string_view caption, CommandHandler handler, char shortcut = 0) {
    return {MenuEntryKind::Item, "", {id, caption, shortcut, handler}};
}
constexpr MenuEntry enabledWhen(MenuEntry entry, CommandTest enabled) {
    entry.command.enabled = enabled;
    return entry;
}
constexpr MenuEntry checkedWhen(MenuEntry entry, CommandTest checked) {
    entry.command.checked = checked;
    return entry;
}

namespace c = command;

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
    item(c::paste, "Paste", onModel<pasteCommand>, 'V'),
    separator(),
    item(c::recoverWork, "Recover Work...", recoverWorkCommand),
    item(c::fileHistory, "File History...", onModel<fileHistoryCommand>),
    end(),
    begin("Formats"),
    item(c::importGlyphs, "Import...", onModel<importCommand>),
    item(c::exportGlyphs, "Export...", onModel<exportCommand>),
    end(),
};

constexpr ShiftShortcut shiftKeys[] = {{'Z', c::redo}};

constexpr tk::CommandId popup[] = {c::setBeginRange, c::setEndRange, c::copyRangeToCurrent};

}  // namespace

std::span<const MenuEntry> commandTable() { return table; }

std::span<const ShiftShortcut> shiftShortcuts() { return shiftKeys; }

std::span<const tk::CommandId> rangePopupCommands() { return popup; }

const Command* findCommand(tk::CommandId id) {
    const auto found = std::find_if(std::begin(table), std::end(table), [id](const MenuEntry& entry) {
        return entry.kind == MenuEntryKind::Item && entry.command.id == id;
    });
    return found == std::end(table) ? nullptr : &found->command;
}

std::string menuCaption(const Command& command) {
    std::string caption(command.caption);
    if (command.shortcut != 0) caption.append("\tCtrl+").push_back(command.shortcut);
    return caption;
}
