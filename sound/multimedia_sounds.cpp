/*
 * Adapts QSoundEffect to the SoundEffect interface, one object per loaded source. The failure
 * callback runs whenever the status changes to Error, and failed() lets callers check that same
 * state later.
 */
#include "multimedia_sounds.h"

#include <QSoundEffect>
#include <QUrl>

namespace kestrolan {

namespace {

class Effect final : public SoundEffect {
public:
    Effect(const QUrl& source, std::function<void()> failed)
    {
        // With m_effect as context, the connection ends with the member, so the lambda never
        // outlives this.
        QObject::connect(
            &m_effect, &QSoundEffect::statusChanged, &m_effect, [this, failed = std::move(failed)] {
                if (m_effect.status() == QSoundEffect::Error)
                    failed();
            });
        m_effect.setSource(source);
    }

    bool failed() const override { return m_effect.status() == QSoundEffect::Error; }
    void play() override { m_effect.play(); }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

} // namespace

std::unique_ptr<SoundEffect> MultimediaSounds::load(
    const QUrl& source, std::function<void()> failed)
{
    return std::make_unique<Effect>(source, std::move(failed));
}

} // namespace kestrolan
