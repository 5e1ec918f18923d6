/*
 * Clears the leftovers of ended saves before starting the editor with the arguments.
 */
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "formats/save_marks.h"

int main(int argc, char** argv) {
    files::removeLeftoversOfEndedSaves();
    static EditorState state;
    startUp(state, argc, argv);
    return 0;
}
