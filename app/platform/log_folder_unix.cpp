#include "platform/log_folder.h"

#include <QDir>

namespace kestrolan {

QString logFolder()
{
    // Qt 6.4 knows no state location; the XDG rules say a relative value is to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/kestrolan/logs"));
}

} // namespace kestrolan
