/*
 * Puts the run's one EditorState record into its start state.
 */
#include "editor/editor_state.h"

void initEditorState(EditorState& state) {
    state = EditorState{};
    // Follows the reset, which would otherwise empty lastDirectory again.
    state.lastDirectory = tk::currentDirectory();
}
