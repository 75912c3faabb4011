#include "screens/location/location_calls.h"

#include "l10n/app_localizations.h"

namespace kestrolan {

namespace {

const QString separator = QStringLiteral(" · ");

bool waiting(const Call& call)
{
    return call.stationStatus == QLatin1String("waiting");
}

bool returnTrip(const Call& call)
{
    return call.parentCallId.has_value();
}

bool fromHere(const Call& call, const std::optional<QString>& locationId)
{
    return locationId && call.locationId == *locationId;
}

} // namespace

LocationCalls splitLocationCalls(
    const std::vector<Call>& calls, const std::optional<QString>& locationId)
{
    LocationCalls split;
    for (const Call& call : calls) {
        if (fromHere(call, locationId) && !returnTrip(call) && !waiting(call))
            split.openTypes.insert(call.callTypeId);
        if (waiting(call) && locationId && call.targetLocationId == *locationId)
            split.waitingLoads.push_back(call);
        else
            split.openCalls.push_back(call);
    }
    return split;
}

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
    if (waiting(call))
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
    QString line = fromHere(call, locationId)
        ? t.sendingBackTo(call.targetLocationName.value_or(QString()))
        : t.returningFrom(call.locationName);
    if (call.forkliftName)
        line += separator + *call.forkliftName;
    return line;
}

bool cancellable(const Call& call, const std::optional<QString>& locationId)
{
    return fromHere(call, locationId) && !returnTrip(call) && !waiting(call);
}

} // namespace kestrolan
