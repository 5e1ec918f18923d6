#include "editor/menus.h"

#include "editor/menu_commands.h"
#include "editor/messages.h"
#include "editor/numbers.h"
#include "toolkit/toolkit.h"

namespace {

constexpr MenuEntry begin(std::string_view title) { return {MenuEntryKind::Begin, -1, title}; }
constexpr MenuEntry end() { return {MenuEntryKind::End, -1, ""}; }
constexpr MenuEntry separator() { return {MenuEntryKind::Separator, -1, ""}; }
constexpr MenuEntry item(MenuCommand command, std::string_view caption) {
    return {MenuEntryKind::Item, static_cast<int>(command), caption};
}

using C = MenuCommand;

constexpr MenuEntry tree[] = {
    begin("File"),
    item(C::Open, "Open...\tCtrl+O"),
    begin("Save"),
    item(C::SaveZx768, "ZX 96 chars(768bytes)"),
    item(C::SaveAtari1024, "Atari 128 chars(1024bytes)"),
    item(C::SaveIbm2048, "IBM 256 chars(2048bytes)"),
    separator(),
    item(C::SaveCharacterMap, "Character_map"),
    end(),
    item(C::Quit, "Quit"),
    end(),
    begin("Char"),
    begin("Map"),
    item(C::MapZx32x24, "ZX 32x24"),
    item(C::MapAtari40x24, "Atari/C64 40x24"),
    item(C::MapPc80x50, "PC 80x50"),
    item(C::MapUssr64x30, "USSR 64x30"),
    separator(),
    item(C::FillMap, "Fill map with current char"),
    end(),
    begin("Charset"),
    item(C::SetIbmPcCga, "IBM PC CGA"),
    item(C::SetIbmPc866, "IBM PC 866"),
    separator(),
    item(C::SetZxSpectrum, "ZX Spectrum"),
    item(C::SetZx80, "ZX80"),
    item(C::SetJupiterAce, "Jupiter Ace"),
    separator(),
    item(C::SetC64Caps, "C64 CAPS"),
    item(C::SetAtariXl, "Atari XL"),
    item(C::SetMicrosha, "Microsha(USSR)"),
    end(),
    separator(),
    item(C::DragModeSwap, "Drag mode:swap"),
    item(C::DragModeCopy, "Drag mode:copy"),
    separator(),
    item(C::EraseCharset, "Erase all charset"),
    item(C::ClearCharacter, "Clear character"),
    item(C::Invert, "Invert\tCtrl+I"),
    item(C::RevertLeftRight, "Revert char left-right"),
    item(C::RevertUpDown, "Revert char up-down"),
    separator(),
    item(C::SetBeginRange, "Set begin range"),
    item(C::SetEndRange, "Set end range"),
    item(C::CopyRangeToCurrent, "Copy data range to current"),
    separator(),
    item(C::ShiftLeft, "Char shift left"),
    item(C::ShiftRight, "Char shift right"),
    item(C::ShiftUp, "Char shift up"),
    item(C::ShiftDown, "Char shift down"),
    end(),
};

constexpr MenuEntry popup[] = {
    item(C::SetBeginRange, "Set begin range"),
    item(C::SetEndRange, "Set end range"),
    item(C::CopyRangeToCurrent, "Copy data range to current"),
};

void addEntries(int menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntryKind::Begin: tk::beginSubMenu(menu, entry.caption); break;
            case MenuEntryKind::End: tk::endSubMenu(menu); break;
            case MenuEntryKind::Item: tk::addMenuItem(menu, entry.command, entry.caption); break;
            case MenuEntryKind::Separator: tk::addMenuSeparator(menu); break;
        }
    }
}

}  // namespace

std::span<const MenuEntry> mainMenuTree() { return tree; }
std::span<const MenuEntry> rangePopupItems() { return popup; }

void buildMenus() {
    if (tk::createMenu(mainMenu, mainWindow)) {
        addEntries(mainMenu, tree);
        tk::setMenuChecked(mainMenu, static_cast<int>(C::DragModeSwap), true);
        tk::addShortcut(mainWindow, 'I', static_cast<int>(C::Invert));
        tk::addShortcut(mainWindow, 'O', static_cast<int>(C::Open));
    } else {
        report(Failure::CreateMenu);
    }
    if (tk::createMenu(rangePopup, -1)) addEntries(rangePopup, popup);
}

void setDragModeChecks(bool swap) {
    tk::setMenuChecked(mainMenu, static_cast<int>(C::DragModeSwap), swap);
    tk::setMenuChecked(mainMenu, static_cast<int>(C::DragModeCopy), !swap);
}
