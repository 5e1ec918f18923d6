/*
 * Keeps one repeating timer for the whole program, made at the first start and reused after a
 * stop, and turns its timeouts into queued events.
 */
#include "toolkit/qt/qt_timer.h"

#include <QTimer>
#include <memory>

#include "toolkit/qt/qt_events.h"
#include "toolkit/toolkit.h"

namespace tk::qt {
namespace {

std::unique_ptr<QTimer>& timer() {
    static std::unique_ptr<QTimer> made;
    return made;
}

void tick() {
    // At most one tick waits in the queue, so a slow program skips ticks instead of piling them
    // up.
    if (queueHolds(EventKind::Timer)) return;
    Event event;
    event.kind = EventKind::Timer;
    queueEvent(event);
}

}  // namespace

void releaseTimer() { timer().reset(); }

}  // namespace tk::qt

namespace tk {

void startTimer(int intervalMilliseconds) {
    auto& made = qt::timer();
    if (!made) {
        made = std::make_unique<QTimer>();
        QObject::connect(made.get(), &QTimer::timeout, [] { qt::tick(); });
    }
    made->start(intervalMilliseconds);
}

void stopTimer() {
    if (qt::timer()) qt::timer()->stop();
}

}  // namespace tk
