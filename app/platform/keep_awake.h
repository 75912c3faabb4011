#pragma once

namespace kestrolan {

// Keeps the display on while the program runs. The request is never withdrawn: a kiosk
// screen that goes dark hides the calls it is there to show.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;
    virtual void request() = 0;
};

// Windows: SetThreadExecutionState. Elsewhere: the freedesktop screensaver inhibit over the
// session bus, when there is one.
class SystemKeepAwake final : public KeepAwake {
public:
    void request() override;
};

} // namespace kestrolan
