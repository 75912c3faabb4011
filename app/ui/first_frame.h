#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace kestrolan {

// Runs `then` once `widget`'s window has been drawn on screen for the first time, on a later turn
// of the event loop; at once when the window is hidden (nothing waits for it) or already on
// screen, and after `limit` at the latest, for a window that the system never exposes (a locked
// session, a display that is off). The start-up work that follows the first frame (the key
// store, the network) otherwise delays it by a third.
void afterFirstFrame(QWidget& widget, std::function<void()> then,
    std::chrono::milliseconds limit = std::chrono::seconds(1));

} // namespace kestrolan
