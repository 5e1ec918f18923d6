#include "core/editor_state.h"
#include "shell/event_loop.h"

int main(int argc, char** argv) {
    static EditorState state;
    startUp(state, argc, argv);
    return 0;
}
