#pragma once

// Our own first-in first-out queue of toolkit events. Qt's handlers only
// append; tk::waitEvent takes them out one at a time, so events that arise
// while a modal dialog runs inside a handler wait here in order.

#include <cstddef>
#include <string>

#include "toolkit/canvas_input.h"
#include "toolkit/toolkit.h"

namespace tk::qt {

struct QueuedEvent {
    Event event;
    CanvasEventRecord values;  // pointer, buttons and key as the event arose
    std::string droppedNames;
};

void queueEvent(Event event, CanvasEventRecord values = {}, std::string droppedNames = {});
// Queues an event of no interest, but only into an empty queue: it just
// wakes the wait so that the Escape test runs.
void queueWakeUp();
bool queueEmpty();
QueuedEvent takeEvent();  // the queue must not be empty
void clearQueue();
std::size_t queuedEventCount();

}  // namespace tk::qt
