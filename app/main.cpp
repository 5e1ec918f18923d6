#include "editor/editor_state.h"
#include "editor/event_loop.h"

int main(int argc, char** argv) {
    static EditorState state;
    startUp(state, argc, argv);
    return 0;
}
