#include "toolkit/qt/qt_windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <map>
#include <memory>

#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/toolkit.h"

namespace tk::qt {
namespace {

struct Windows {
    std::map<WindowId, std::unique_ptr<TopWindow>> open;
};

Windows& windows() {
    static Windows all;
    return all;
}

constexpr int placementWait = 1000;  // milliseconds

Qt::WindowFlags flagsFor(WindowOptions options) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (options.minimiseBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    return flags;
}

// A window manager frames and places a shown window before it maps it, so
// until the window is exposed its outer corner is only the one asked for.
// The wait is bounded: a manager may keep a window unmapped (another
// desktop), and then the corner asked for is all there is to know.
void waitUntilPlaced(const TopWindow& window) {
    const QWindow* handle = window.windowHandle();
    if (!window.isVisible() || handle == nullptr) return;
    const QDeadlineTimer deadline(placementWait);
    while (!handle->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
}

// The frame's size is known once the window has been placed; before that
// the window's own size stands in for it.
void centreOnScreen(TopWindow& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

TopWindow::TopWindow(WindowId number, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), number_(number), client_(new QWidget(this)) {}

void TopWindow::setMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    fitToContents();
    bar->show();
}

void TopWindow::setInnerSize(QSize inner) {
    inner_ = inner;
    fitToContents();
}

void TopWindow::fitToContents() {
    int barHeight = 0;
    if (menuBar_ != nullptr) {
        barHeight = menuBar_->heightForWidth(inner_.width());
        if (barHeight <= 0) barHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, inner_.width(), barHeight);
    }
    client_->setGeometry(0, barHeight, inner_.width(), inner_.height());
    setFixedSize(inner_.width(), inner_.height() + barHeight);
}

// The program decides what a close request means; Qt must not close.
void TopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    queueEvent(tk::closeEvent(number_));
}

TopWindow* findWindow(WindowId window) {
    const auto found = windows().open.find(window);
    return found == windows().open.end() ? nullptr : found->second.get();
}

TopWindow* windowOfHandle(const QObject* handle) {
    for (const auto& [number, window] : windows().open) {
        if (window->windowHandle() == handle) return window.get();
    }
    return nullptr;
}

void releaseWindows() { windows().open.clear(); }

QWidget* windowWidget(WindowId window) { return findWindow(window); }

QWidget* windowClient(WindowId window) {
    const TopWindow* found = findWindow(window);
    return found == nullptr ? nullptr : found->client();
}

}  // namespace tk::qt

namespace tk {

bool openWindow(WindowId window, int left, int top, int innerWidth, int innerHeight, std::string_view caption,
                WindowOptions options) {
    if (innerWidth <= 0 || innerHeight <= 0) return false;
    auto created = std::make_unique<qt::TopWindow>(window, qt::flagsFor(options));
    created->setWindowTitle(qt::fromUtf8(caption));
    created->setInnerSize(QSize(innerWidth, innerHeight));
    // For a top-level window move() places the frame's top-left corner.
    if (options.centred) {
        qt::centreOnScreen(*created);
    } else {
        created->move(left, top);
    }
    if (!options.hidden) created->show();
    // Moved only once placed: a move while a window manager is still
    // placing the window may land before or after its own placement.
    if (options.centred && !options.hidden) {
        qt::waitUntilPlaced(*created);
        qt::centreOnScreen(*created);
    }
    qt::windows().open[window] = std::move(created);
    return true;
}

Point windowOuterPosition(WindowId window) {
    const qt::TopWindow* found = qt::findWindow(window);
    if (found == nullptr) return {};
    qt::waitUntilPlaced(*found);
    const QPoint corner = found->frameGeometry().topLeft();
    return {corner.x(), corner.y()};
}

void resizeWindow(WindowId window, int outerLeft, int outerTop, int innerWidth, int innerHeight) {
    qt::TopWindow* found = qt::findWindow(window);
    if (found == nullptr || innerWidth <= 0 || innerHeight <= 0) return;
    found->setInnerSize(QSize(innerWidth, innerHeight));
    found->move(outerLeft, outerTop);
}

void showWindow(WindowId window) {
    qt::TopWindow* found = qt::findWindow(window);
    if (found == nullptr) return;
    if (found->isMinimized()) {
        if (!found->isVisible()) found->showMinimized();
        return;
    }
    found->show();
    found->raise();
    found->activateWindow();
}

void hideWindow(WindowId window) {
    qt::TopWindow* found = qt::findWindow(window);
    if (found != nullptr) found->hide();
}

Box screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

Point windowFrameExtra(WindowId window) {
    const qt::TopWindow* found = qt::findWindow(window);
    if (found == nullptr) return {};
    const QSize frame = found->frameGeometry().size() - found->size();
    return {frame.width(), frame.height()};
}

void setWindowCaption(WindowId window, std::string_view caption) {
    qt::TopWindow* found = qt::findWindow(window);
    if (found == nullptr) return;
    found->setWindowTitle(qt::fromUtf8(caption));
}

}  // namespace tk
