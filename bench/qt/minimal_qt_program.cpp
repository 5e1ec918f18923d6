// The baseline of the start-up benchmark: a minimal Qt 6 Widgets program
// with one window, one menu bar and one 256 x 256 painted widget, ended the
// moment its event loop first waits. With --stay it runs on the platform
// of its environment until it is ended, the baseline of the paced stroke
// under X (x11_paced_stroke.sh); with --stay --changed its widget repaints
// only the pixel a move changed.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdlib>
#include <string_view>

#include "bench/qt/minimal_qt_widget.h"

int main(int argc, char** argv) {
    const bool stay = argc >= 2 && std::string_view(argv[1]) == "--stay";
    const bool changedOnly = argc == 3 && std::string_view(argv[2]) == "--changed";
    if (!stay) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QMainWindow window;
    window.setWindowTitle(changedOnly ? QStringLiteral("minimal Qt program, changes")
                                      : QStringLiteral("minimal Qt program"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.setCentralWidget(new MinimalPaintedWidget(changedOnly));
    window.show();
    if (!stay) QTimer::singleShot(0, [] { std::_Exit(0); });
    return QApplication::exec();
}
