#pragma once

// Our own first-in first-out queue of toolkit events. Qt's handlers only
// append; tk::waitEvent takes them out one at a time, so events that arise
// while a modal dialog runs inside a handler wait here in order.

#include <cstddef>

#include "toolkit/toolkit.h"

namespace tk::qt {

void queueEvent(Event event);
// Queues an event of no interest, but only into an empty queue: it just
// wakes the wait so that the Escape test runs.
void queueWakeUp();
bool queueEmpty();
bool queueHolds(EventKind kind);
Event takeEvent();  // the queue must not be empty
void clearQueue();
std::size_t queuedEventCount();

}  // namespace tk::qt
