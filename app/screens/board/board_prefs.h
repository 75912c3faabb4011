#pragma once

#include "screens/board/board_layout.h"

namespace kestrolan {

class Preferences;

// What a board remembers across restarts: its layout (`board_layout`) and whether it is muted
// (`board_muted`).
struct BoardPrefs {
    BoardLayout layout = BoardLayout::split;
    bool muted = false;

    // A store that cannot be read gives the defaults, with a warning.
    static BoardPrefs load(const Preferences& preferences);
    // Writes both keys every time. A store that cannot be written leaves a warning; the board
    // keeps the choice until it restarts.
    void save(Preferences& preferences) const;
};

} // namespace kestrolan
