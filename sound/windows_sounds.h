#pragma once

#include "platform/sound_library.h"

#include <QObject>

namespace kestrolan {

// Sounds through Windows' own audio (PlaySoundW from memory), from the `kestrolan-sound` plugin:
// the bundled sounds are short WAV files, which need no Qt Multimedia.
class WindowsSounds final : public QObject, public SoundLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KestrolanSoundLibrary_iid)
    Q_INTERFACES(kestrolan::SoundLibrary)
public:
    std::unique_ptr<SoundEffect> load(const QUrl& source, std::function<void()> failed) override;
};

} // namespace kestrolan
