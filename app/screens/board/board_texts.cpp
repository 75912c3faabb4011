/*
 * Turns seconds, minutes, call statuses and clock times into the board's strings through the
 * shared localisation texts, switching to the larger unit once a value reaches 60.
 */
#include "screens/board/board_texts.h"

#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QLocale>

namespace kestrolan {

QString _duration(int seconds)
{
    // From 60 seconds on, the value splits into whole minutes and leftover seconds: 3725 gives 62
    // and 5, and hours are never formed.
    if (seconds > 59)
        return texts().boardDuration(seconds / 60, seconds % 60);
    return texts().boardSeconds(seconds);
}

QString waitedText(int minutes)
{
    // From 60 minutes on, the value splits into hours and minutes: 125 gives 2 and 5.
    if (minutes > 59)
        return texts().boardHours(minutes / 60, minutes % 60);
    return texts().boardMinutes(minutes);
}

QString boardStatusText(CallStatus status)
{
    switch (status) {
    case CallStatus::pending:
        return texts().boardStatusPending();
    case CallStatus::arrived:
        return texts().boardStatusArrived();
    case CallStatus::accepted:
    case CallStatus::inProgress:
    case CallStatus::completed:
    case CallStatus::cancelled:
    case CallStatus::expired:
        // Every other status falls through to the accepted text below.
        break;
    }
    return texts().boardStatusAccepted();
}

QString timeOfDay(std::chrono::system_clock::time_point time)
{
    // QDateTime takes milliseconds since the epoch in local time, and QLocale picks the short time
    // format.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return QLocale().toString(
        QDateTime::fromMSecsSinceEpoch(ms.count()).time(), QLocale::ShortFormat);
}

} // namespace kestrolan
