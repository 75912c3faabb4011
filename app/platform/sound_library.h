#pragma once

#include <QtPlugin>

#include <functional>
#include <memory>

class QUrl;

namespace kestrolan {

// One short sound, loaded once for many plays.
class SoundEffect {
public:
    virtual ~SoundEffect() = default;
    // True once the sound turned out unplayable: missing, unreadable, or no audio output.
    virtual bool failed() const = 0;
    // Plays it once; while it still loads, as soon as it is ready.
    virtual void play() = 0;
    virtual void stop() = 0;
};

// Where sounds come from: the `kestrolan-sound` plugin, which alone links Qt Multimedia. The
// library and the sound server's client (2.3 MB resident) are loaded on the first sound, not at
// start: the connect and location screens never play one, and a forklift or a board only once a
// call comes.
class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;
    // Starts loading `source`; `failed` is called once when it cannot be loaded.
    virtual std::unique_ptr<SoundEffect> load(const QUrl& source, std::function<void()> failed) = 0;
};

// The plugin beside the program, loaded on the first call; null, with one warning, when it
// cannot be loaded.
SoundLibrary* soundLibrary();

} // namespace kestrolan

#define KestrolanSoundLibrary_iid "com.kestrolan.SoundLibrary/1"
Q_DECLARE_INTERFACE(kestrolan::SoundLibrary, KestrolanSoundLibrary_iid)
