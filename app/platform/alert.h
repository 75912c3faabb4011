#pragma once

#include <QUrl>

#include <memory>

class QSoundEffect;

namespace kestrolan {

// The attention signal of a forklift terminal when a call is offered.
class Alert {
public:
    virtual ~Alert() = default;
    virtual void play() = 0;
};

// The system's alert sound and, besides it, a short chime bundled with the program: the system
// beep is silent on many industrial PCs. The heavy haptic impact the call asks for has no
// counterpart on a desktop, so it is left out here. A chime that cannot be played is logged
// and skipped; the beep still sounds.
class SoundAlert final : public Alert {
public:
    static inline const QUrl offerChime { QStringLiteral("qrc:/assets/sounds/offer_chime.wav") };

    explicit SoundAlert(const QUrl& chime = offerChime);
    ~SoundAlert() override;
    void play() override;

private:
    std::unique_ptr<QSoundEffect> m_chime;
};

} // namespace kestrolan
