#pragma once

namespace tk::qt {

// Destroys the pop-up menus and forgets every menu and its items; menu
// bars and shortcuts belong to their windows.
void releaseMenus();

}  // namespace tk::qt
