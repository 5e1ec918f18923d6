#pragma once

// Builds the menu bar with its check mark and shortcuts, then the pop-up
// menu, all from the command table.
void buildMenus();
// Moves the drag-mode check mark between its two commands.
void setDragModeChecks(bool swap);
// Greys Undo and Redo while there is nothing to undo or redo.
void setUndoItems(bool canUndo, bool canRedo);
