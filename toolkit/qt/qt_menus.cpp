// Menu bars, pop-up menus, their items and the window shortcuts. Every
// choice queues a Menu event with the item's command number.

#include "toolkit/qt/qt_menus.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <cctype>
#include <map>
#include <vector>

#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_widgets.h"
#include "toolkit/qt/qt_windows.h"

namespace tk::qt {
namespace {

struct Menu {
    WindowId window = noWindow;        // the window of a menu bar
    QPointer<QMenuBar> bar;            // owned by its window
    QMenu* popup = nullptr;            // owned here
    std::vector<QMenu*> openSubMenus;  // innermost last
    std::map<CommandId, QPointer<QAction>> items;
};

std::map<MenuId, Menu>& menus() {
    static std::map<MenuId, Menu> all;
    return all;
}

Menu* findMenu(MenuId menu) {
    const auto found = menus().find(menu);
    return found == menus().end() ? nullptr : &found->second;
}

void forget(Menu& menu) {
    delete menu.popup;
    delete menu.bar.data();
}

// Where new items go: the innermost open sub-menu, else the menu itself.
QWidget* container(const Menu& menu) {
    if (!menu.openSubMenus.empty()) return menu.openSubMenus.back();
    if (menu.popup != nullptr) return menu.popup;
    return menu.bar.data();
}

// A new title may change the height of a menu bar.
void refitWindow(const Menu& menu) {
    if (TopWindow* window = findWindow(menu.window); window != nullptr && menu.bar != nullptr) {
        window->fitToContents();
    }
}

void queueCommand(CommandId command) { queueEvent(menuEvent(command)); }

// Check marks belong to the program: Qt's own toggle on a choice is undone.
void whenChosen(QAction* action, CommandId command) {
    QObject::connect(action, &QAction::triggered, action, [action, command](bool checked) {
        if (action->isCheckable()) {
            const QSignalBlocker quiet(action);
            action->setChecked(!checked);
        }
        queueCommand(command);
    });
}

QAction* findItem(MenuId menu, CommandId command) {
    const Menu* found = findMenu(menu);
    if (found == nullptr) return nullptr;
    const auto item = found->items.find(command);
    return item == found->items.end() ? nullptr : item->second.data();
}

}  // namespace

void releaseMenus() {
    for (auto& [number, menu] : menus()) forget(menu);
    menus().clear();
}

QMenuBar* menuBar(MenuId menu) {
    const Menu* found = findMenu(menu);
    return found == nullptr ? nullptr : found->bar.data();
}

QMenu* popupMenu(MenuId menu) {
    const Menu* found = findMenu(menu);
    return found == nullptr ? nullptr : found->popup;
}

QAction* menuAction(MenuId menu, CommandId command) { return findItem(menu, command); }

}  // namespace tk::qt

namespace tk {

bool createMenu(MenuId menu, WindowId window) {
    qt::Menu created;
    if (numberOf(window) >= 0) {
        qt::TopWindow* owner = qt::findWindow(window);
        if (owner == nullptr) return false;
        created.window = window;
        created.bar = new QMenuBar(owner);
        owner->setMenuBar(created.bar);
    } else if (window == noWindow) {
        created.popup = new QMenu();
    } else {
        return false;
    }
    if (qt::Menu* old = qt::findMenu(menu)) qt::forget(*old);
    qt::menus()[menu] = std::move(created);
    return true;
}

bool menuExists(MenuId menu) { return qt::findMenu(menu) != nullptr; }

void beginSubMenu(MenuId menu, std::string_view title) {
    qt::Menu* found = qt::findMenu(menu);
    if (found == nullptr) return;
    QWidget* parent = qt::container(*found);
    auto* sub = new QMenu(qt::fromUtf8(title), parent);
    parent->addAction(sub->menuAction());
    found->openSubMenus.push_back(sub);
    qt::refitWindow(*found);
}

void endSubMenu(MenuId menu) {
    qt::Menu* found = qt::findMenu(menu);
    if (found != nullptr && !found->openSubMenus.empty()) found->openSubMenus.pop_back();
}

// Qt shows the text after a "\t" at the right of the item, as shortcut text.
void addMenuItem(MenuId menu, CommandId command, std::string_view caption) {
    qt::Menu* found = qt::findMenu(menu);
    if (found == nullptr) return;
    QWidget* parent = qt::container(*found);
    auto* action = new QAction(qt::fromUtf8(caption), parent);
    parent->addAction(action);
    qt::whenChosen(action, command);
    found->items[command] = action;
    qt::refitWindow(*found);
}

void addMenuSeparator(MenuId menu) {
    qt::Menu* found = qt::findMenu(menu);
    if (found == nullptr) return;
    QWidget* parent = qt::container(*found);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    parent->addAction(separator);
}

void setMenuChecked(MenuId menu, CommandId command, bool checked) {
    QAction* item = qt::findItem(menu, command);
    if (item == nullptr) return;
    item->setCheckable(true);
    item->setChecked(checked);
}

bool menuChecked(MenuId menu, CommandId command) {
    const QAction* item = qt::findItem(menu, command);
    return item != nullptr && item->isChecked();
}

void setMenuEnabled(MenuId menu, CommandId command, bool enabled) {
    if (QAction* item = qt::findItem(menu, command)) item->setEnabled(enabled);
}

bool menuEnabled(MenuId menu, CommandId command) {
    const QAction* item = qt::findItem(menu, command);
    return item != nullptr && item->isEnabled();
}

void showPopupMenu(MenuId menu) {
    if (QMenu* popup = qt::popupMenu(menu)) {
        qt::showPendingTexts();
        popup->exec(QCursor::pos());
    }
}

namespace {

// A text edit claims the keys of its own text editing through Qt's shortcut
// override, so that a window shortcut on the same keys waits while it has
// the focus.
void addWindowShortcut(WindowId window, Qt::KeyboardModifiers modifiers, char letter, CommandId command) {
    qt::TopWindow* owner = qt::findWindow(window);
    if (owner == nullptr) return;
    const int key = std::toupper(static_cast<unsigned char>(letter));
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))), owner);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [command, window] {
        Event event = menuEvent(command);
        event.window = window;
        qt::queueEvent(std::move(event));
    });
}

}  // namespace

void addShortcut(WindowId window, char letter, CommandId command) {
    addWindowShortcut(window, Qt::ControlModifier, letter, command);
}

void addShiftShortcut(WindowId window, char letter, CommandId command) {
    addWindowShortcut(window, Qt::ControlModifier | Qt::ShiftModifier, letter, command);
}

}  // namespace tk
