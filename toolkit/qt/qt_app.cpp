// Start and end of the toolkit, the process arguments and the wait for the
// next event.

#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "toolkit/backend_hooks.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_input_watch.h"
#include "toolkit/qt/qt_menus.h"
#include "toolkit/qt/qt_timer.h"
#include "toolkit/qt/qt_widgets.h"
#include "toolkit/qt/qt_windows.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

struct Process {
    int argc = 0;  // QApplication keeps a reference to it
    QApplication* application = nullptr;
    std::vector<std::string> arguments;
};

Process& process() {
    static Process state;
    return state;
}

// On X11 Qt hands a repaint to the server through shared memory and, before
// it paints the same place again, waits for the server to be done with the
// last one: a round trip on every painting move, which costs more than the
// move's own drawing. Our repaints are a few small rectangles, cheaper sent
// with the request itself. A user's own choice of the setting stays.
void keepRepaintsInTheRequests() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

// Qt's Wayland platform can hang for good while it takes its connection
// down: the display waits for its event thread, and that thread can wait in
// turn for a read the main thread began. By now the windows are gone and
// the caller has closed its files; the compositor frees the rest when the
// connection closes. So there the process ends without the teardown.
[[noreturn]] void endWithoutTeardown(int exitCode) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(exitCode);
}

}  // namespace

void initToolkit(int argc, char** argv) {
    Process& state = process();
    if (state.application != nullptr) return;
    state.argc = argc;
    keepRepaintsInTheRequests();
    state.application = new QApplication(state.argc, argv);
    // QApplication has taken its own options out of argv by now.
    state.arguments.clear();
    for (int i = 1; i < state.argc; ++i) state.arguments.emplace_back(argv[i]);
    qt::watchInput();
}

void releaseAll() {
    qt::releaseTimer();
    qt::releaseMenus();
    qt::releaseWidgets();
    qt::releaseWindows();
    qt::clearQueue();
    releaseImages();
}

void endProcess(int exitCode) {
    releaseAll();
    if (QGuiApplication::platformName().startsWith("wayland")) endWithoutTeardown(exitCode);
    delete process().application;
    process().application = nullptr;
    std::exit(exitCode);
}

int argumentCount() { return static_cast<int>(process().arguments.size()); }

std::string argument(int index) {
    const auto& arguments = process().arguments;
    if (index < 0 || index >= static_cast<int>(arguments.size())) return {};
    return arguments[static_cast<std::size_t>(index)];
}

std::string currentDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    std::string directory(buffer.data());
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

Event waitEvent() {
    // Nothing here runs Qt's event loop at its top level, so objects that
    // Qt deletes later (inside dialogs, for one) are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (qt::queueEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return qt::takeEvent();
}

}  // namespace tk
