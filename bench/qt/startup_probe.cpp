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
    static EditorState state;
    // Building the editor runs Qt's event loop itself while the windows are
    // being placed, so the timer that ends the probe is set only once every
    // window exists; it fires in the first wait of the editor's own loop.
    buildEditor(state, 1, programArgv);
    QTimer::singleShot(0, [] { std::_Exit(0); });
    runEventLoop(state);
}
