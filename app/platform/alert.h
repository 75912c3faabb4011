#pragma once

namespace kestrolan {

// The attention signal of a forklift terminal when a call is offered.
class Alert {
public:
    virtual ~Alert() = default;
    virtual void play() = 0;
};

// The system's alert sound. The heavy haptic impact the call asks for has no counterpart on
// a desktop, so it is left out here.
class SystemAlert final : public Alert {
public:
    void play() override;
};

} // namespace kestrolan
