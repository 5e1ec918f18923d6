#pragma once

// Marks of the folders where a save names a temporary file, so that what a
// killed save leaves there is removed at the next start of either program
// even where no save comes into that folder again. A process's marks are
// one file in the state folder (saves/), locked while the process lives and
// removed when it ends normally. With TESSERY_JOURNAL=off nothing is
// marked or removed.

namespace files {

// Notes the open folder in this process's marks, once a folder, before a
// save gives a temporary file a name there. Where the marks cannot be
// written (no state folder, no /proc to name the folder) the save goes on
// unmarked, and only the next save into the folder removes its leftover.
void markFolderOfNamedFile(int folder);

// For the start of the editor and of tessery-cli: the folders that ended
// processes marked lose their leftovers (removeLeftovers in save_parts.h,
// which removes only the user's own), and the marks go.
void removeLeftoversOfEndedSaves();

}  // namespace files
