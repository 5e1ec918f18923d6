#pragma once

// A bounded read of the X11 clipboard. Kept apart because the X11 headers
// define names that clash with Qt's and ours.

#include <cstddef>
#include <string>
#include <string_view>

typedef struct _XDisplay Display;

namespace tk::qt {

enum class SelectionHeld { Bytes, TooLarge, NotRead };

struct SelectionBytes {
    SelectionHeld held = SelectionHeld::NotRead;
    std::string bytes;
};

// The clipboard's content in one target (an X atom's name such as
// UTF8_STRING), asked of its owner on a connection of our own to the
// display, so that the transfer stops once it passes largestBytes: Qt's own
// reading takes the whole of it first. NotRead where the owner offers no
// such target or does not answer.
SelectionBytes x11ClipboardBytes(Display* display, std::string_view target, std::size_t largestBytes);

}  // namespace tk::qt
