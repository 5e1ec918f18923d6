/*
 * Starts the toolkit once per test program and turns its event queue into values or text lines
 * that a suite can compare. Events flow from the queue through takeQueued into Seen records, which
 * describeQueued formats with describe and handleNumber. Both drain the queue, so an event read
 * through one is gone for the other. The window helpers look up the Qt widget behind a toolkit
 * handle, and startToolkit has to run before them.
 */
#include "qt_test_support.h"

#include <QWidget>
#include <QWindow>
#include <array>

#include "toolkit/qt/qt_access.h"

namespace qttest {

void startToolkit(const char* programName) {
    // Static storage keeps the argument strings and the pointer array valid after this function
    // returns, since QApplication needs argv for its whole lifetime. The count of 5 passed below
    // leaves out the closing null.
    static std::string program = programName;
    static std::string style = "-style";
    static std::string fusion = "Fusion";
    static std::string first = firstArgument;
    static std::string second = secondArgument;
    static std::array<char*, 6> argv = {program.data(), style.data(),  fusion.data(),
                                        first.data(),   second.data(), nullptr};
    tk::initToolkit(5, argv.data());
}

std::vector<Seen> takeQueued() {
    std::vector<Seen> all;
    // Waiting only while something is queued lets the loop end on an empty queue instead of asking
    // for an event that may not come.
    while (tk::qt::queuedEventCount() > 0) {
        const tk::Event event = tk::waitEvent();
        all.push_back({event, event.pointer.x, event.pointer.y, event.buttons, event.key, event.droppedNames});
    }
    return all;
}

int handleNumber(const tk::Event& event) {
    switch (event.kind) {
        case tk::EventKind::Menu: return tk::numberOf(event.command);
        case tk::EventKind::CloseWindow: return tk::numberOf(event.window);
        case tk::EventKind::Widget:
        case tk::EventKind::FilesDropped: return tk::numberOf(event.widget);
        case tk::EventKind::Timer:
        case tk::EventKind::None: break;
    }
    return 0;
}

QString describe(const Seen& seen) {
    // Both tables are indexed by the enumerator's numeric value, so their order must follow the
    // enums. A left press at 10,20 on widget 7 with buttons 1 reads "Widget 7 LeftButtonDown 10,20
    // b1".
    static const char* const kinds[] = {"None", "Widget", "Menu", "CloseWindow", "FilesDropped", "Timer"};
    static const char* const types[] = {"Other",           "LeftButtonDown", "LeftButtonUp",    "LeftClick",
                                        "RightButtonDown", "RightButtonUp",  "RightClick",      "PointerMove",
                                        "PointerEnter",    "KeyUp",          "MiddleButtonDown"};
    const auto kind = static_cast<int>(seen.event.kind);
    QString line = QStringLiteral("%1 %2").arg(QString::fromLatin1(kinds[kind])).arg(handleNumber(seen.event));
    if (seen.event.kind == tk::EventKind::Widget && seen.event.type != tk::CanvasEvent::Other) {
        line += QStringLiteral(" %1 %2,%3 b%4")
                    .arg(QString::fromLatin1(types[static_cast<int>(seen.event.type)]))
                    .arg(seen.x)
                    .arg(seen.y)
                    .arg(seen.buttons);
        if (seen.event.type == tk::CanvasEvent::KeyUp) line += QStringLiteral(" k%1").arg(seen.key);
    }
    if (seen.event.kind == tk::EventKind::FilesDropped) line += " " + QString::fromStdString(seen.names);
    return line;
}

QStringList describeQueued() {
    QStringList lines;
    for (const Seen& seen : takeQueued()) {
        if (seen.event.kind != tk::EventKind::None) lines.append(describe(seen));
    }
    return lines;
}

QWindow* handleOf(tk::WindowId window) {
    QWidget* top = tk::qt::windowWidget(window);
    // The result is also null while the widget has no native window yet, for instance before it is
    // first shown.
    return top == nullptr ? nullptr : top->windowHandle();
}

QPoint inWindow(const QWidget* widget, QPoint local) { return widget->mapTo(widget->window(), local); }

bool showAndExpose(tk::WindowId window) {
    QWidget* top = tk::qt::windowWidget(window);
    if (top == nullptr) return false;
    top->show();
    return QTest::qWaitForWindowExposed(top);
}

bool activate(tk::WindowId window) {
    QWidget* top = tk::qt::windowWidget(window);
    if (top == nullptr) return false;
    // A hidden window cannot become active, so it is shown before activation is requested; the
    // wait gives false if it times out.
    top->show();
    top->activateWindow();
    return QTest::qWaitForWindowActive(top);
}

}  // namespace qttest
