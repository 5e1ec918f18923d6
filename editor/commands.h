#pragma once

// The command table: for every command its number, caption, shortcut and
// handler, in the order and nesting of the menu bar. The menu bar, the
// range pop-up, the shortcuts and the dispatch are all made from it; a new
// command is one item here plus its handler.

#include <span>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "model/changed.h"
#include "toolkit/toolkit.h"

// Changes the state and says what changed; the dispatcher brings the
// screen up to date.
using CommandHandler = StateChange (*)(EditorState&);
// A property of a command's menu item in a given state.
using CommandTest = bool (*)(const EditorState&);

struct Command {
    tk::CommandId id = tk::noCommand;
    std::string_view caption;
    char shortcut = 0;  // Ctrl + this capital letter; 0 for none
    CommandHandler handler = nullptr;
    CommandTest enabled = nullptr;  // nullptr: always enabled
    CommandTest checked = nullptr;  // nullptr: no check mark
};

enum class MenuEntryKind { Begin, End, Item, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    std::string_view title;  // Begin only: the title of the menu or sub-menu
    Command command;         // Item only
};

// The menu bar in display order; Begin and End bracket a title's menu or a
// sub-menu.
std::span<const MenuEntry> commandTable();
// Shortcuts of Ctrl + Shift + letter, beside the Ctrl + letter of the table.
struct ShiftShortcut {
    char letter = 0;
    tk::CommandId command = tk::noCommand;
};
std::span<const ShiftShortcut> shiftShortcuts();
// The commands of the grid's pop-up menu, in order.
std::span<const tk::CommandId> rangePopupCommands();
// The command of that number, nullptr when there is none.
const Command* findCommand(tk::CommandId id);
// The caption as a menu shows it, the shortcut set apart by a "\t".
std::string menuCaption(const Command& command);
