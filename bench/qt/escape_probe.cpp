// Starts the editor under the offscreen platform, makes two steps (a
// whole-set command and a painted pixel) and, at the first wait of its event
// loop, writes one byte to standard output and quits as Escape does: the
// time from that byte to the process's end is what the Escape benchmark
// measures, with the journal on or off as the environment says. It quits
// once the journal has made the steps durable, as it has a moment after a
// step; with --at-once, right after the steps, while that is under way.

#include <unistd.h>
#include <QTimer>

#include <chrono>
#include <string_view>

#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "model/set_edits.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char* programArgv[] = {argv[0], nullptr};
    static EditorState state;
    buildEditor(state, 1, programArgv);
    dispatchMenuCommand(state, command::setIbmPcCga);
    afterHandler(state, {model::paintPixel(state.set.glyphs, 0, 0, 0, true)}, StrokePhase::Ended, "probe");
    const bool atOnce = argc > 1 && std::string_view(argv[1]) == "--at-once";
    if (!atOnce) journal::flushJournal(state.journal.writer, std::chrono::seconds(5));
    QTimer::singleShot(0, [] {
        if (::write(STDOUT_FILENO, "e", 1) != 1) std::_Exit(2);
        quitRun(state, journal::RunEnd::Escape);
    });
    runEventLoop(state);
}
