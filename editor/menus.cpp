#include "editor/menus.h"

#include "editor/command_ids.h"
#include "editor/commands.h"
#include "editor/handles.h"
#include "editor/messages.h"

namespace {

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

void addPopupItems() {
    for (const tk::CommandId id : rangePopupCommands()) {
        if (const Command* command = findCommand(id)) tk::addMenuItem(rangePopup, id, menuCaption(*command));
    }
}

}  // namespace

void buildMenus() {
    if (tk::createMenu(mainMenu, mainWindow)) {
        addEntries(mainMenu, commandTable());
        tk::setMenuChecked(mainMenu, command::dragModeSwap, true);
        addShortcuts();
    } else {
        report(Failure::CreateMenu);
    }
    if (tk::createMenu(rangePopup, tk::noWindow)) addPopupItems();
}

void setUndoItems(bool canUndo, bool canRedo) {
    tk::setMenuEnabled(mainMenu, command::undo, canUndo);
    tk::setMenuEnabled(mainMenu, command::redo, canRedo);
}

void setDragModeChecks(bool swap) {
    tk::setMenuChecked(mainMenu, command::dragModeSwap, swap);
    tk::setMenuChecked(mainMenu, command::dragModeCopy, !swap);
}
