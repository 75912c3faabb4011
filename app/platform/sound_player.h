#pragma once

#include "platform/sound_library.h"

#include <QString>

#include <map>
#include <memory>

namespace kestrolan {

// The board's one audio player: a sound cuts off the one still playing, so a late reminder
// and a new call never talk over each other.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays `file`, a path under assets/ such as "sounds/new_call.wav", once. A sound that
    // cannot be played leaves a warning and is skipped.
    virtual void play(const QString& file) = 0;
};

// Through the sound library. Each file is loaded on its first play and kept, so that later
// plays start at once.
class EffectSoundPlayer final : public SoundPlayer {
public:
    EffectSoundPlayer();
    ~EffectSoundPlayer() override;
    void play(const QString& file) override;

private:
    SoundEffect* effectFor(const QString& file);

    std::map<QString, std::unique_ptr<SoundEffect>> m_effects;
};

} // namespace kestrolan
