#pragma once

#include "platform/sound_library.h"

#include <QUrl>

#include <memory>

namespace kestrolan {

// The attention signal of a forklift terminal when a call is offered.
class Alert {
public:
    virtual ~Alert() = default;
    virtual void play() = 0;
};

// The system's alert sound and, besides it, a short chime bundled with the program: the system
// beep is silent on many industrial PCs. The heavy haptic impact the call asks for has no
// counterpart on a desktop, so it is left out here. The chime is loaded on the first play; one
// that cannot be played is logged and skipped, and the beep still sounds.
class SoundAlert final : public Alert {
public:
    static inline const QUrl offerChime { QStringLiteral("qrc:/assets/sounds/offer_chime.wav") };

    explicit SoundAlert(const QUrl& chime = offerChime);
    ~SoundAlert() override;
    void play() override;

private:
    QUrl m_source;
    std::unique_ptr<SoundEffect> m_chime;
};

} // namespace kestrolan
