/*
 * Builds the title and status lines of an open call in the station's list; the status depends on
 * whether the call waits at a station, is an outbound trip or is a return trip.
 */
#include "screens/location/location_calls.h"

#include "l10n/app_localizations.h"

namespace kestrolan {

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

QString openCallTitle(const Call& call)
{
    if (call.targetLocationName && !returnTrip(call))
        return call.callTypeName + QStringLiteral(" → ") + *call.targetLocationName;
    return call.callTypeName;
}

QString openCallStatus(const Call& call, const std::optional<QString>& locationId, int minutes)
{
    const AppLocalizations& t = texts();
    const QString forklift = call.forkliftName.value_or(QString());
    if (waitsAtStation(call))
        return t.waitingAt(call.targetLocationName.value_or(QString()));
    if (!returnTrip(call)) {
        switch (call.status) {
        case CallStatus::accepted:
        case CallStatus::inProgress:
            return t.forkliftArriving(forklift);
        case CallStatus::arrived:
            return t.loadPickedUp(forklift);
        default:
            return t.waitingForForklift() + separator + t.minutesAgo(minutes);
        }
    }
    // A return trip that leaves from this location reads as sent back to its target; any other
    // return trip reads as coming back from where it was picked up.
    QString line = fromHere(call, locationId)
        ? t.sendingBackTo(call.targetLocationName.value_or(QString()))
        : t.returningFrom(call.locationName);
    if (call.forkliftName)
        line += separator + *call.forkliftName;
    return line;
}

} // namespace kestrolan
