/*
 * Plays board sounds from the application's resources, keeping one QSoundEffect per file name and
 * reusing it on later calls. Each play() stops every stored effect first, so only the newest sound
 * is heard.
 */
#include "screens/board/sound_player.h"

#include "platform/log.h"

#include <QSoundEffect>
#include <QUrl>

namespace kestrolan {

EffectSoundPlayer::EffectSoundPlayer() = default;

EffectSoundPlayer::~EffectSoundPlayer() = default;

void EffectSoundPlayer::play(const QString& file)
{
    for (const auto& [name, effect] : m_effects)
        effect->stop();
    QSoundEffect& effect = effectFor(file);
    // An effect already known to have failed is logged again on each request and is not played.
    if (effect.status() == QSoundEffect::Error) {
        qCWarning(lcBoard, "board sound failed: %s cannot be played", qPrintable(file));
        return;
    }
    // While the file still loads, the effect plays it as soon as it is ready.
    effect.play();
}

QSoundEffect& EffectSoundPlayer::effectFor(const QString& file)
{
    // A name seen for the first time inserts a null pointer, which is replaced below; later calls
    // reuse the same effect.
    std::unique_ptr<QSoundEffect>& effect = m_effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        QSoundEffect* loading = effect.get();
        // Loading finishes asynchronously, so the failure is logged when the status changes. The
        // effect itself is the connection's context, so the connection goes away with the effect.
        QObject::connect(loading, &QSoundEffect::statusChanged, loading, [loading, file] {
            if (loading->status() == QSoundEffect::Error)
                qCWarning(lcBoard, "board sound failed: %s could not be loaded", qPrintable(file));
        });
        effect->setSource(QUrl(QStringLiteral("qrc:/assets/") + file));
    }
    return *effect;
}

} // namespace kestrolan
