/*
 * Sounds the system beep and then a bundled chime that is loaded from the sound library on the
 * first play and kept for later plays.
 */
#include "platform/alert.h"

#include "platform/log.h"

#include <QApplication>

namespace kestrolan {

SoundAlert::SoundAlert(const QUrl& chime)
    : m_source(chime)
{
}

SoundAlert::~SoundAlert() = default;

void SoundAlert::play()
{
    // The beep comes before every check, so it sounds even when there is no library or the chime
    // fails.
    QApplication::beep();
    if (!m_chime) {
        SoundLibrary* library = soundLibrary();
        // Nothing is cached without a library, so each later play tries again.
        if (!library)
            return;
        m_chime = library->load(m_source, [source = m_source] {
            qCWarning(lcUi) << "The offer chime could not be loaded:" << source;
        });
    }
    if (m_chime->failed()) {
        qCWarning(lcUi) << "The offer chime was skipped: it cannot be played";
        return;
    }
    m_chime->play();
}

} // namespace kestrolan
