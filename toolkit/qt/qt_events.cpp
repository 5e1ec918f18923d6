/*
 * Holds pending toolkit events in a single deque, built on first use and shared by all the
 * functions here. No lock guards it, so calls must stay on one thread.
 */
#include "toolkit/qt/qt_events.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace tk::qt {
namespace {

std::deque<Event>& queue() {
    static std::deque<Event> events;
    return events;
}

}  // namespace

void queueEvent(Event event) { queue().push_back(std::move(event)); }

void queueWakeUp() {
    if (queue().empty()) queueEvent(Event{});
}

bool queueEmpty() { return queue().empty(); }

bool queueHolds(EventKind kind) {
    return std::any_of(queue().begin(), queue().end(), [kind](const Event& event) { return event.kind == kind; });
}

// Moves the front event out before popping its slot; front() on an empty deque is undefined.
Event takeEvent() {
    Event next = std::move(queue().front());
    queue().pop_front();
    return next;
}

void clearQueue() { queue().clear(); }

std::size_t queuedEventCount() { return queue().size(); }

}  // namespace tk::qt
