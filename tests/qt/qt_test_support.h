#pragma once

// Helpers shared by the Qt backend's test suites: a main that starts the
// toolkit, and reading back what the toolkit queued.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

class QWidget;
class QWindow;

namespace qttest {

// The arguments the suites start the toolkit with; "-style Fusion" is
// QApplication's own option and must not reach the program.
inline constexpr const char* firstArgument = "first argument";
inline constexpr const char* secondArgument = "d\xC3\xA9j\xC3\xA0 vu";

void startToolkit(const char* programName);

struct Seen {
    tk::Event event;
    int x = 0;
    int y = 0;
    int buttons = 0;
    int key = 0;
    std::string names;
};

// Takes every queued event through tk::waitEvent, with its values.
std::vector<Seen> takeQueued();
// The same, as readable lines, leaving out the wake-ups (EventKind::None).
QStringList describeQueued();
QString describe(const Seen& seen);
// The number of the event's handle: its widget, command or window.
int handleNumber(const tk::Event& event);

QWindow* handleOf(tk::WindowId window);
// A point of a widget in the coordinates of its top-level window.
QPoint inWindow(const QWidget* widget, QPoint local);
// Shows the window and waits until it is exposed; false if it never was.
bool showAndExpose(tk::WindowId window);
bool activate(tk::WindowId window);

}  // namespace qttest

#define TK_QT_TEST_MAIN(TestClass)               \
    int main(int argc, char** argv) {            \
        qttest::startToolkit(argv[0]);           \
        TestClass suite;                         \
        return QTest::qExec(&suite, argc, argv); \
    }
