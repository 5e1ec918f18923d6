#pragma once

#include "model/changed.h"

// What a handler changed: the model's Changed, and what of the screen's
// part of the state it set. The dispatcher brings the screen up to date
// from it, in its fixed order.
struct StateChange {
    model::Changed model;
    bool cursor = false;        // the current code and the cursor
    bool range = false;         // the range's sliders or its check box
    bool rangeFrame = false;    // the range's frame in the grid shown or hidden
    bool dragMode = false;      // the drag mode
    bool feedback = false;      // the pointer feedback over the grid
    bool rangePopup = false;    // show the range pop-up once the screen is up to date
    bool checks = false;        // the check marks of the Screen menu
    bool colourChoice = false;  // the colour to paint with, or the pen
    bool mapPicture = false;    // what the map window shows beyond the model (the flash's phase)
    bool mapWindow = false;     // the map window's size, scale or lines: fit and show it
    bool positionLine = false;  // the line under the map that names the cell under the pointer
    bool browser = false;       // the offset or reading of "Find in Binary..."
};

// A change of one part of the screen's state and nothing else.
inline StateChange screenChange(bool StateChange::*part) {
    StateChange change;
    change.*part = true;
    return change;
}
