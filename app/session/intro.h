#pragma once

namespace kestrolan {

class Preferences;

// Whether the introduction pages come before pairing. This build never shows them; the flag
// is still recorded once a device is paired, so that a later build does not show them either.
class Intro {
public:
    explicit Intro(Preferences& preferences)
        : m_preferences(preferences)
    {
    }

    bool shouldShow() const { return false; }
    void markSeen();

private:
    Preferences& m_preferences;
};

} // namespace kestrolan
