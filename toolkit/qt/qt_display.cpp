// Whether Qt will find a display. Without one, QApplication aborts the
// process with a message about reinstalling; asked first, the program can
// say what is missing. Platforms other than X11 and Wayland (offscreen,
// vnc, eglfs) are Qt's own business.

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace tk {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The platform asked for by -platform or QT_QPA_PLATFORM; -platform wins,
// as in Qt.
std::string chosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") return argv[i + 1];
    }
    return environment("QT_QPA_PLATFORM");
}

bool xDisplayAnswers(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// libwayland's rule: an absolute WAYLAND_DISPLAY is the socket itself, a
// relative one (wayland-0 when unset) lies in XDG_RUNTIME_DIR.
std::string waylandSocket() {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    if (name.front() == '/') return name;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool isSocket(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

std::string xProblem() {
    const std::string display = environment("DISPLAY");
    if (display.empty()) return "DISPLAY is not set";
    if (!xDisplayAnswers(display)) return "the X display " + display + " does not answer";
    return {};
}

std::string waylandProblem() {
    if (isSocket(waylandSocket())) return {};
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty()) return "WAYLAND_DISPLAY is not set";
    return "no Wayland compositor listens at " + name;
}

}  // namespace

std::string displayProblem(int argc, char** argv) {
    const std::string platform = chosenPlatform(argc, argv);
    const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
    const bool wayland = platform.empty() || platform.find("wayland") != std::string::npos;
    if (!x11 && !wayland) return {};
    const std::string x = x11 ? xProblem() : std::string();
    if (x11 && x.empty()) return {};
    const std::string w = wayland ? waylandProblem() : std::string();
    if (wayland && w.empty()) return {};
    if (x11 && wayland) return x + ", " + w;
    return x11 ? x : w;
}

}  // namespace tk
