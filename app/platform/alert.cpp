#include "platform/alert.h"

#include "platform/log.h"

#include <QApplication>
#include <QSoundEffect>

namespace kestrolan {

SoundAlert::SoundAlert(const QUrl& chime)
    : m_chime(std::make_unique<QSoundEffect>())
{
    QObject::connect(m_chime.get(), &QSoundEffect::statusChanged, m_chime.get(), [this] {
        if (m_chime->status() == QSoundEffect::Error)
            qCWarning(lcUi) << "The offer chime could not be loaded:" << m_chime->source();
    });
    m_chime->setSource(chime);
}

SoundAlert::~SoundAlert() = default;

void SoundAlert::play()
{
    QApplication::beep();
    if (m_chime->status() == QSoundEffect::Error) {
        qCWarning(lcUi) << "The offer chime was skipped: it cannot be played";
        return;
    }
    m_chime->play();
}

} // namespace kestrolan
