/*
 * Plays board sounds one at a time. Each play first stops every cached effect, then takes the
 * file's effect from a per-file map, loading it through the sound library on first use. Without a
 * library nothing is played and nothing is stored.
 */
#include "platform/sound_player.h"

#include "platform/log.h"

#include <QUrl>

namespace kestrolan {

EffectSoundPlayer::EffectSoundPlayer() = default;

EffectSoundPlayer::~EffectSoundPlayer() = default;

void EffectSoundPlayer::play(const QString& file)
{
    // Every effect is stopped, the requested one included, so a new sound always cuts off whatever
    // still plays.
    for (const auto& [name, effect] : m_effects)
        effect->stop();
    SoundEffect* effect = effectFor(file);
    if (!effect)
        return;
    if (effect->failed()) {
        qCWarning(lcBoard, "board sound failed: %s cannot be played", qPrintable(file));
        return;
    }
    // While the file still loads, the effect plays it as soon as it is ready.
    effect->play();
}

SoundEffect* EffectSoundPlayer::effectFor(const QString& file)
{
    if (const auto known = m_effects.find(file); known != m_effects.end())
        return known->second.get();
    SoundLibrary* library = soundLibrary();
    if (!library)
        return nullptr;
    const auto& added = m_effects[file]
        = library->load(QUrl(QStringLiteral("qrc:/assets/") + file), [file] {
              qCWarning(lcBoard, "board sound failed: %s could not be loaded", qPrintable(file));
          });
    return added.get();
}

} // namespace kestrolan
