/*
 * Turns the command table into the menu bar, the pop-up menu and the shortcuts of both windows,
 * and later keeps the items' states in step with the editor's. buildMenus empties
 * state.shownEnabled, which remembers whether each item was last shown enabled; showCommandStates
 * refills it and tells the toolkit only of enabled states that differ. Positions in shownEnabled
 * follow statefulCommands(), a list built once, so its order holds for the whole run.
 */
#include "editor/menus.h"

#include <vector>

#include "editor/commands.h"
#include "editor/handles.h"
#include "editor/messages.h"

namespace {

// Nesting comes from the order of the entries alone: items between a Begin and its End land in
// that submenu, so the two must pair up in the table.
void addEntries(tk::MenuId menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntryKind::Begin: tk::beginSubMenu(menu, entry.title); break;
            case MenuEntryKind::End: tk::endSubMenu(menu); break;
            case MenuEntryKind::Item: tk::addMenuItem(menu, entry.command.id, menuCaption(entry.command)); break;
            case MenuEntryKind::Separator: tk::addMenuSeparator(menu); break;
        }
    }
}

void addShortcuts() {
    for (const MenuEntry& entry : commandTable()) {
        if (entry.kind == MenuEntryKind::Item && entry.command.shortcut != 0) {
            tk::addShortcut(mainWindow, entry.command.shortcut, entry.command.id);
        }
    }
    for (const ShiftShortcut& shortcut : shiftShortcuts()) {
        tk::addShiftShortcut(mainWindow, shortcut.letter, shortcut.command);
    }
}

// The menus whose commands the map window's shortcuts run too.
bool inMapWindowMenu(std::string_view title) {
    return title == "Edit" || title == "Formats" || title == "Screen" || title == "View";
}

bool mapWindowRuns(tk::CommandId id) {
    int depth = 0;
    std::string_view menu;
    for (const MenuEntry& entry : commandTable()) {
        // Only a Begin met at depth 0 sets the title, so an item in a nested submenu still counts
        // under its top-level menu. A Begin inside Edit raises depth from 1 to 2 and leaves menu
        // at "Edit".
        if (entry.kind == MenuEntryKind::Begin && depth++ == 0) menu = entry.title;
        if (entry.kind == MenuEntryKind::End) --depth;
        if (entry.kind == MenuEntryKind::Item && entry.command.id == id) return inMapWindowMenu(menu);
    }
    // An id that the table lacks belongs to no menu, so the map window does not take it.
    return false;
}

void addPopupItems() {
    for (const tk::CommandId id : rangePopupCommands()) {
        if (const Command* command = findCommand(id)) tk::addMenuItem(rangePopup, id, menuCaption(*command));
    }
}

// The commands whose items the state greys or checks, found once: the
// dispatcher sets them after every event.
const std::vector<const Command*>& statefulCommands() {
    // Filled on the first call. The pointers lead into the command table itself, so its entries
    // must stay where they are while the editor runs.
    static const std::vector<const Command*> found = [] {
        std::vector<const Command*> commands;
        for (const MenuEntry& entry : commandTable()) {
            const Command& command = entry.command;
            if (entry.kind == MenuEntryKind::Item && (command.enabled != nullptr || command.checked != nullptr))
                commands.push_back(&command);
        }
        return commands;
    }();
    return found;
}

// An item starts with no check mark; only the ticked ones are set, so that
// the others stay as they are made until the state first moves a mark.
void tickCheckedItems(const EditorState& state) {
    for (const Command* command : statefulCommands()) {
        if (command->checked != nullptr && command->checked(state)) tk::setMenuChecked(mainMenu, command->id, true);
    }
}

}  // namespace

void buildMenus(EditorState& state) {
    // New menu items have been given no state yet; forgetting the old values makes the next
    // showCommandStates set each one again.
    state.shownEnabled.clear();
    if (tk::createMenu(mainMenu, mainWindow)) {
        addEntries(mainMenu, commandTable());
        tickCheckedItems(state);
        addShortcuts();
    } else {
        report(Failure::CreateMenu);
    }
    if (tk::createMenu(rangePopup, tk::noWindow)) addPopupItems();
}

void addMapWindowShortcuts() {
    for (const MenuEntry& entry : commandTable()) {
        if (entry.kind == MenuEntryKind::Item && entry.command.shortcut != 0 && mapWindowRuns(entry.command.id)) {
            tk::addShortcut(mapWindow, entry.command.shortcut, entry.command.id);
        }
    }
    for (const ShiftShortcut& shortcut : shiftShortcuts()) {
        // A shift shortcut carries just a command id, so its menu is looked up in the table.
        if (mapWindowRuns(shortcut.command)) tk::addShiftShortcut(mapWindow, shortcut.letter, shortcut.command);
    }
}

void showCommandStates(EditorState& state, bool checks) {
    const auto& commands = statefulCommands();
    // Entries added here hold -1, which equals neither 0 nor 1, so the first pass after buildMenus
    // sets each item that has an enabled test. Later calls find the size right and keep the
    // values.
    state.shownEnabled.resize(commands.size(), -1);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command* command = commands[i];
        if (command->enabled != nullptr) {
            const std::int8_t enabled = command->enabled(state) ? 1 : 0;
            if (state.shownEnabled[i] != enabled) tk::setMenuEnabled(mainMenu, command->id, enabled == 1);
            state.shownEnabled[i] = enabled;
        }
        // Check marks have no remembered value: with checks they are all set again, changed or
        // not.
        if (checks && command->checked != nullptr) tk::setMenuChecked(mainMenu, command->id, command->checked(state));
    }
}
