// Starts the editor under the offscreen platform and ends the process the
// moment its event loop first waits: the start-up that the start-up
// benchmark times and measures.

#include <QTimer>
#include <cstdlib>

#include "editor/editor_state.h"
#include "editor/event_loop.h"

int main(int, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char* programArgv[] = {argv[0], nullptr};
    tk::initToolkit(1, programArgv);
    // Fires in the first wait of the event loop.
    QTimer::singleShot(0, [] { std::_Exit(0); });
    static EditorState state;
    startUp(state, 1, programArgv);
}
