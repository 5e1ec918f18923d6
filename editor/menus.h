#pragma once

#include <span>
#include <string_view>

enum class MenuEntryKind { Begin, End, Item, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    int command;               // items only
    std::string_view caption;  // sub-menu title or item caption
};

// The menu bar of the main window in display order; Begin and End bracket
// a title's menu or a sub-menu.
std::span<const MenuEntry> mainMenuTree();
// The items of the pop-up menu of the grid.
std::span<const MenuEntry> rangePopupItems();

// Builds the menu bar with its check mark and shortcuts, then the pop-up menu.
void buildMenus();
// Moves the drag-mode check mark: swap checks 17, copy checks 18.
void setDragModeChecks(bool swap);
