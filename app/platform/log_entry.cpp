/*
 * Formats one log entry as a text line: the entry's time in local time with its UTC offset and
 * milliseconds, then its severity word, category and text.
 */
#include "platform/log_entry.h"

#include <QDateTime>

namespace kestrolan {

namespace {

const char* severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        // Fatal breaks out so that the return after the switch covers it and any value outside the
        // enum.
        break;
    }
    return "fatal";
}

} // namespace

QString logLine(const LogEntry& entry)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(entry.time.time_since_epoch())
            .count());
    // With the offset: a support call compares times across time zones.
    const QString time = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
    QString text = entry.text;
    // For example, "a\nb" becomes "a\n    b", so only an unindented line starts a new entry.
    text.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return QStringLiteral("%1 %2 %3: %4")
        .arg(time, QLatin1String(severity(entry.type)), entry.category, text);
}

} // namespace kestrolan
