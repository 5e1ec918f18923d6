#include "toolkit/qt/qt_events.h"

#include <deque>
#include <utility>

namespace tk::qt {
namespace {

std::deque<QueuedEvent>& queue() {
    static std::deque<QueuedEvent> events;
    return events;
}

}  // namespace

void queueEvent(Event event, CanvasEventRecord values, std::string droppedNames) {
    queue().push_back({event, values, std::move(droppedNames)});
}

void queueWakeUp() {
    if (queue().empty()) queueEvent(Event{});
}

bool queueEmpty() { return queue().empty(); }

QueuedEvent takeEvent() {
    QueuedEvent next = std::move(queue().front());
    queue().pop_front();
    return next;
}

void clearQueue() { queue().clear(); }

std::size_t queuedEventCount() { return queue().size(); }

}  // namespace tk::qt
