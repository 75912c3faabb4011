#include "platform/log_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace kestrolan {

QString logFolder()
{
    // The generic data location on Windows is the user's local application data folder.
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(local + QStringLiteral("/Kestrolan/logs"));
}

} // namespace kestrolan
