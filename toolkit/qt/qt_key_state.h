#pragma once

// Whether the key of a release is still held down, so that only the real
// release of a held key counts. Qt on X11 flags a release as auto-repeat by
// looking ahead in its queue for the press that follows it, and when the
// program is a little late that look-ahead fails and the release arrives
// with isAutoRepeat() false. The X server's key state, asked at the moment
// the release is handled, settles it. Elsewhere (offscreen, Wayland without
// X11) the platform's own flag is all there is.

class QKeyEvent;

namespace tk::qt {

bool keyStillDown(const QKeyEvent& release);

// Tests answer the question themselves; nullptr asks the platform again.
using KeyStateQuery = bool (*)(const QKeyEvent& release);
void replaceKeyStateQuery(KeyStateQuery query);

}  // namespace tk::qt
