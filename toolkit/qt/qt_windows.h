#pragma once

// The top-level windows: a fixed-size window whose client area lies below
// an optional menu bar. The window grows by the menu bar's height, so the
// client area keeps the inner size the program asked for.

#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "toolkit/toolkit.h"

namespace tk::qt {

class TopWindow : public QWidget {
public:
    TopWindow(WindowId number, Qt::WindowFlags flags);

    QWidget* client() const { return client_; }
    void setMenuBar(QMenuBar* bar);
    void setInnerSize(QSize inner);
    // Places the menu bar and the client area and fixes the window's size;
    // called again whenever the menu bar may have changed its height.
    void fitToContents();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowId number_;
    QWidget* client_;
    QPointer<QMenuBar> menuBar_;
    QSize inner_;
};

TopWindow* findWindow(WindowId window);
TopWindow* windowOfHandle(const QObject* handle);  // ours, or nullptr
void releaseWindows();

}  // namespace tk::qt
