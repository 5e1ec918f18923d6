// The baseline of the start-up benchmark: a minimal Qt 6 Widgets program
// with one window, one menu bar and one 256 x 256 painted widget, ended the
// moment its event loop first waits.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdlib>

#include "bench/qt/minimal_qt_widget.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.setCentralWidget(new MinimalPaintedWidget);
    window.show();
    QTimer::singleShot(0, [] { std::_Exit(0); });
    return QApplication::exec();
}
