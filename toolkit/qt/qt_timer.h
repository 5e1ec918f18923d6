#pragma once

// The toolkit's one repeating timer, on a QTimer.

namespace tk::qt {

void releaseTimer();

}  // namespace tk::qt
