#include "platform/sound_library.h"

#include "platform/log.h"

#include <QPluginLoader>

namespace kestrolan {

SoundLibrary* soundLibrary()
{
    static SoundLibrary* const library = []() -> SoundLibrary* {
        // Found among the library paths, the program's own folder first. The plugin stays
        // loaded for the life of the program.
        QPluginLoader loader(QStringLiteral("kestrolan-sound"));
        auto* found = qobject_cast<SoundLibrary*>(loader.instance());
        if (!found)
            qCWarning(lcUi) << "Sounds cannot be played:" << loader.errorString();
        return found;
    }();
    return library;
}

} // namespace kestrolan
