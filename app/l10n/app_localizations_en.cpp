/*
 * Supplies the English wording of the app's texts as const member functions of AppLocalizationsEn,
 * one per key. Fixed texts come from a local macro that turns each key and text into a method
 * returning a QStringLiteral. Texts that embed a forklift, a location, a count or a time span are
 * written by hand after the table and build their result by concatenation or arg(). No state is
 * kept, so the methods can be called in any order. The Spanish and French files define the same
 * keys in the same order, so a new key belongs in all three.
 */
#include "l10n/app_localizations_en.h"

namespace kestrolan {

// One line per key, so that the catalogue reads as a table and compares easily with the
// other languages.
#define KESTROLAN_TEXT(key, text)                                                                  \
    QString AppLocalizationsEn::key() const                                                        \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }

// Each line expands to one method whose name is the key exactly as written, so the key must
// already be declared in the class or the definition does not compile, and renaming a key renames
// the method. Texts split over several lines are adjacent string literals, which the compiler
// joins into one before QStringLiteral builds the string's data at compile time. Numbers inside a
// text, such as the count of boards or the minutes before a call is dropped, are fixed wording
// here and are not read from any setting.
KESTROLAN_TEXT(appTitle, "Kestrolan")
KESTROLAN_TEXT(cancel, "Cancel")
KESTROLAN_TEXT(confirm, "Confirm")
KESTROLAN_TEXT(save, "Save")
KESTROLAN_TEXT(next, "Continue")
KESTROLAN_TEXT(open, "Open")
KESTROLAN_TEXT(search, "Search")
KESTROLAN_TEXT(settings, "Settings")
KESTROLAN_TEXT(settingsPassword, "Enter the device password to open settings.")
KESTROLAN_TEXT(settingsSaved, "Settings saved")
KESTROLAN_TEXT(language, "Language")
KESTROLAN_TEXT(languageSystem, "Phone language")
KESTROLAN_TEXT(connectTitle, "Connect to your facility")
KESTROLAN_TEXT(connectHint,
    "Enter the facility code and device password shown on the Devices page of the admin panel.")
KESTROLAN_TEXT(facilityCode, "Facility code")
KESTROLAN_TEXT(devicePassword, "Device password")
KESTROLAN_TEXT(setupTitle, "Where will this device work?")
KESTROLAN_TEXT(roleLocation, "Location")
KESTROLAN_TEXT(roleLocationHint, "Calls a forklift from this point.")
KESTROLAN_TEXT(roleForklift, "Forklift")
KESTROLAN_TEXT(roleForkliftHint, "Receives calls for this forklift.")
KESTROLAN_TEXT(roleBoard, "Board")
KESTROLAN_TEXT(roleBoardHint,
    "A view-only screen for the whole facility (for example a TV): live floor plan, open calls, "
    "alerts. It can't open calls.")
KESTROLAN_TEXT(stationTag, "Station")
KESTROLAN_TEXT(noChoices, "Nothing set up in this facility yet. Add it in the admin panel first.")
KESTROLAN_TEXT(deviceName, "Device name")
KESTROLAN_TEXT(textSize, "Text size")
KESTROLAN_TEXT(textSizeStandard, "Standard")
KESTROLAN_TEXT(textSizeLarge, "Large")
KESTROLAN_TEXT(textSizeLargest, "Largest")
KESTROLAN_TEXT(startUsing, "Start")
KESTROLAN_TEXT(disconnect, "Disconnect device")
KESTROLAN_TEXT(disconnectConfirm,
    "This device will be disconnected from the facility. To use it again you need the facility "
    "code and password.")
KESTROLAN_TEXT(serverTitle, "Server address")
KESTROLAN_TEXT(
    serverHint, "For an on-premise installation, enter the address your IT team gave you.")
KESTROLAN_TEXT(serverCloudHint, "Leave empty for the Kestrolan cloud.")
KESTROLAN_TEXT(serverAddress, "Address")
KESTROLAN_TEXT(serverReset, "Use default")
KESTROLAN_TEXT(serverInvalid, "Enter a valid address, e.g. kestrolan.plant.local")
KESTROLAN_TEXT(serverUnreachable,
    "Can't reach the server. Check the address, the network and the certificate.")
KESTROLAN_TEXT(serverNotKestrolan, "No Kestrolan server was found at this address.")
KESTROLAN_TEXT(intro1Title, "Call with one tap")
KESTROLAN_TEXT(intro1Text,
    "From the tablet or PC at the line, call a forklift driver to where you need them with a "
    "single tap.")
KESTROLAN_TEXT(intro2Title, "Drivers know instantly")
KESTROLAN_TEXT(intro2Text,
    "The call arrives as a notification on the forklift's device. Once accepted, you follow its "
    "status live.")
KESTROLAN_TEXT(intro3Title, "Up and running in minutes")
KESTROLAN_TEXT(intro3Text,
    "Connect this device with the facility code and device password from the admin panel, then set "
    "it up as a location or forklift.")
KESTROLAN_TEXT(introSkip, "Skip")
KESTROLAN_TEXT(introStart, "Get started")
KESTROLAN_TEXT(callNow, "Call")
KESTROLAN_TEXT(confirmCallTitle, "Call a forklift?")
KESTROLAN_TEXT(callSent, "Call sent")
KESTROLAN_TEXT(callOpenLabel, "Call open")
KESTROLAN_TEXT(callWaitingForNetwork, "Waiting for the network")
KESTROLAN_TEXT(withdrawCallTitle, "Withdraw the call?")
KESTROLAN_TEXT(withdrawCallText,
    "This call has not reached the server yet. It is sent as soon as the network is back, unless "
    "you withdraw it.")
KESTROLAN_TEXT(withdrawCall, "Withdraw")
KESTROLAN_TEXT(
    callDropped, "The call could not be sent for 10 minutes and was dropped. Please call again.")
KESTROLAN_TEXT(chooseTarget, "Where should it go?")
KESTROLAN_TEXT(openCalls, "Open calls")
KESTROLAN_TEXT(noOpenCalls, "No open calls")
KESTROLAN_TEXT(cancelCall, "Cancel call")
KESTROLAN_TEXT(waitingForForklift, "Waiting for a forklift")
KESTROLAN_TEXT(waitingLoads, "Waiting loads")
KESTROLAN_TEXT(stationDone, "Done, send back")
KESTROLAN_TEXT(stationDismiss, "Remove")
KESTROLAN_TEXT(dismissConfirm, "The load will be removed from the list without being sent back.")
KESTROLAN_TEXT(incomingCalls, "Incoming calls")
KESTROLAN_TEXT(noIncomingCalls, "No calls right now")
KESTROLAN_TEXT(accept, "Accept")
KESTROLAN_TEXT(currentJob, "Current job")
KESTROLAN_TEXT(arrived, "I'm here")
KESTROLAN_TEXT(pickedUp, "Picked up")
KESTROLAN_TEXT(droppedOff, "Dropped off")
KESTROLAN_TEXT(release, "Release")
KESTROLAN_TEXT(signIn, "Sign in")
KESTROLAN_TEXT(signOut, "Sign out")
KESTROLAN_TEXT(useEmployeeNo, "Sign in with employee number")
KESTROLAN_TEXT(useCard, "Sign in with card")
KESTROLAN_TEXT(employeeNo, "Employee number")
KESTROLAN_TEXT(cardNo, "Card number")
KESTROLAN_TEXT(pin, "PIN (if you have one)")
KESTROLAN_TEXT(signInScan, "Scan your card")
KESTROLAN_TEXT(signInScanHint, "Hold your card to the reader.")
KESTROLAN_TEXT(nfcButton, "Scan card with phone")
KESTROLAN_TEXT(nfcPrompt, "Hold your card near the top back of the phone.")
KESTROLAN_TEXT(nfcDone, "Card read")
KESTROLAN_TEXT(nfcFailed, "Couldn't read the card. Try again.")
KESTROLAN_TEXT(nfcUnsupported,
    "This card can't be read by the phone. Type the card number or use a card reader.")
KESTROLAN_TEXT(boardNewCall, "New call")
KESTROLAN_TEXT(boardMute, "Mute")
KESTROLAN_TEXT(boardUnmute, "Sound on")
KESTROLAN_TEXT(boardLayout, "Layout")
KESTROLAN_TEXT(boardWaiting, "Waiting")
KESTROLAN_TEXT(boardCompletedToday, "Completed today")
KESTROLAN_TEXT(boardAvgAccept, "Avg. time to accept")
KESTROLAN_TEXT(boardStatusPending, "Waiting")
KESTROLAN_TEXT(boardStatusAccepted, "On the way")
KESTROLAN_TEXT(boardStatusArrived, "Load picked up")
KESTROLAN_TEXT(offline, "Offline — reconnecting")
KESTROLAN_TEXT(errGeneric, "Something went wrong. Please try again.")
KESTROLAN_TEXT(errBOARD_LIMIT_REACHED,
    "This facility already has 3 boards. Remove one in the admin panel first.")
KESTROLAN_TEXT(errCALL_ALREADY_TAKEN, "Another forklift took this call.")
KESTROLAN_TEXT(errCONNECT_INVALID, "Facility code or password is wrong.")
KESTROLAN_TEXT(errDEVICE_PASSWORD_INVALID, "Wrong password.")
KESTROLAN_TEXT(errDUPLICATE_OPEN_CALL, "There is already an open call of this type.")
KESTROLAN_TEXT(errFORKLIFT_BUSY, "Finish your current job first.")
KESTROLAN_TEXT(errNOT_AT_STATION, "This load is no longer waiting here.")
KESTROLAN_TEXT(errOPERATOR_INVALID, "Card or employee number not recognized.")
KESTROLAN_TEXT(errOPERATOR_NOT_ALLOWED, "You are not allowed on this device.")
KESTROLAN_TEXT(errOPERATOR_REQUIRED, "Please sign in first.")
KESTROLAN_TEXT(errTARGET_INVALID, "The selected item no longer exists. Refresh the list.")
KESTROLAN_TEXT(errTARGET_REQUIRED, "Choose a destination.")
KESTROLAN_TEXT(errTOO_MANY_REQUESTS, "Too many attempts. Wait a few minutes.")
KESTROLAN_TEXT(errUNAUTHORIZED, "This device was disconnected.")
KESTROLAN_TEXT(errVALIDATION_FAILED, "Check the details you entered.")
KESTROLAN_TEXT(exitApp, "Exit")
KESTROLAN_TEXT(exitAppTitle, "Close Kestrolan?")
KESTROLAN_TEXT(exitAppText, "While the app is closed, this device gets no calls.")
KESTROLAN_TEXT(about, "About")
KESTROLAN_TEXT(aboutTagline, "Forklift call system")
KESTROLAN_TEXT(aboutVersion, "Version")
KESTROLAN_TEXT(aboutServer, "Server")
KESTROLAN_TEXT(aboutWebsite, "Website")
KESTROLAN_TEXT(aboutEmail, "Email")
KESTROLAN_TEXT(emailCopied, "Email address copied")
KESTROLAN_TEXT(aboutLicenses, "Open source licenses")
KESTROLAN_TEXT(diagnostics, "Diagnostics")
KESTROLAN_TEXT(diagBuild, "Build")
KESTROLAN_TEXT(diagKind, "Device type")
KESTROLAN_TEXT(diagNotSetUp, "Not set up")
KESTROLAN_TEXT(diagDeviceId, "Device ID")
KESTROLAN_TEXT(diagServerSource, "Address from")
KESTROLAN_TEXT(diagSourceSaved, "Saved setting")
KESTROLAN_TEXT(diagSourceDefault, "Built-in default")
KESTROLAN_TEXT(diagApi, "Device API")
KESTROLAN_TEXT(diagApiAnswers, "Answers")
KESTROLAN_TEXT(diagApiSilent, "No answer")
KESTROLAN_TEXT(diagNotAskedYet, "Not asked yet")
KESTROLAN_TEXT(diagLastAnswer, "Last answer")
KESTROLAN_TEXT(diagChannel, "Live channel")
KESTROLAN_TEXT(diagChannelUp, "Connected")
KESTROLAN_TEXT(diagChannelDown, "Not connected")
KESTROLAN_TEXT(diagChannelSince, "Since")
KESTROLAN_TEXT(diagLastList, "Last update")
KESTROLAN_TEXT(diagLogFolder, "Log folder")
KESTROLAN_TEXT(diagNoLog, "Not written")
KESTROLAN_TEXT(diagWarnings, "Latest warnings")
KESTROLAN_TEXT(diagNoWarnings, "No warnings")
KESTROLAN_TEXT(diagNever, "Never")
KESTROLAN_TEXT(boardLate, "Late")

#undef KESTROLAN_TEXT

QString AppLocalizationsEn::serverLabel(const QString& server) const
{
    // Puts the server string after a fixed prefix without trimming or checking it; an empty
    // argument gives "Server: " with its trailing space.
    return QStringLiteral("Server: ") + server;
}

// The forklift's name leads the sentence, so forkliftArriving("F2") gives "F2 is on the way";
// other languages may order the words differently, which is why this is a method and not a fixed
// text.
QString AppLocalizationsEn::forkliftArriving(const QString& forklift) const
{
    return forklift + QStringLiteral(" is on the way");
}

// The name is inserted as given before a fixed phrase, so an empty name leaves the result starting
// with a space.
QString AppLocalizationsEn::loadPickedUp(const QString& forklift) const
{
    return forklift + QStringLiteral(" picked it up");
}

// The location name is appended unchanged; none of the location texts below quote, trim or check
// the name they receive.
QString AppLocalizationsEn::fromLocation(const QString& location) const
{
    return QStringLiteral("From ") + location;
}

// waitingAt("Dock 3") gives "Waiting at Dock 3".
QString AppLocalizationsEn::waitingAt(const QString& location) const
{
    return QStringLiteral("Waiting at ") + location;
}

// sendingBackTo and returningFrom name the two ends of a return trip: the first names the place
// the load goes to, the second the place it comes from, so mixing them up reverses the direction
// shown.
QString AppLocalizationsEn::sendingBackTo(const QString& location) const
{
    return QStringLiteral("Going back to ") + location;
}

QString AppLocalizationsEn::returningFrom(const QString& location) const
{
    return QStringLiteral("Coming back from ") + location;
}

// QString::number prints plain digits whatever language is chosen, so minutesAgo(90) gives "90 min
// ago"; nothing here converts large values to hours.
QString AppLocalizationsEn::minutesAgo(int minutes) const
{
    return QString::number(minutes) + QStringLiteral(" min ago");
}

// pickupAt and deliverTo share the "label: name" form; the colon and space belong to the text, so
// callers pass only the name.
QString AppLocalizationsEn::pickupAt(const QString& location) const
{
    return QStringLiteral("Pick up: ") + location;
}

QString AppLocalizationsEn::deliverTo(const QString& location) const
{
    return QStringLiteral("Deliver to: ") + location;
}

// Chooses one of three wordings by exact count: 0 gives "No other calls waiting", 1 gives "1 call
// waiting", and every other value, negatives included, goes to the plural form.
QString AppLocalizationsEn::callsWaiting(int count) const
{
    if (count == 0)
        return QStringLiteral("No other calls waiting");
    if (count == 1)
        return QStringLiteral("1 call waiting");
    // arg() puts the decimal count where %1 stands, so 7 gives "7 calls waiting"; the text must
    // keep %1, because arg() leaves a text without a placeholder unchanged and the count would
    // vanish.
    return QStringLiteral("%1 calls waiting").arg(count);
}

// Shows a bare second count, e.g. boardSeconds(42) gives "42 s"; values of 60 or more are printed
// as they are.
QString AppLocalizationsEn::boardSeconds(int seconds) const
{
    return QString::number(seconds) + QStringLiteral(" s");
}

// Both parts are printed as given, unpadded and not carried over: boardDuration(2, 5) gives "2 min
// 5 s", and boardDuration(0, 75) gives "0 min 75 s", so the caller must split the span before
// calling.
QString AppLocalizationsEn::boardDuration(int minutes, int seconds) const
{
    return QString::number(minutes) + QStringLiteral(" min ") + QString::number(seconds)
        + QStringLiteral(" s");
}

// boardMinutes(15) gives "15 min"; the choice among boardSeconds, boardDuration, boardMinutes and
// boardHours is left to the caller.
QString AppLocalizationsEn::boardMinutes(int minutes) const
{
    return QString::number(minutes) + QStringLiteral(" min");
}

// boardHours(1, 30) gives "1 h 30 min"; a zero minute part still prints, as in "2 h 0 min".
QString AppLocalizationsEn::boardHours(int hours, int minutes) const
{
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(minutes)
        + QStringLiteral(" min");
}

// The time arrives already formatted and is appended as is, so what is shown is exactly the string
// the caller produced.
QString AppLocalizationsEn::boardOfflineSince(const QString& time) const
{
    return QStringLiteral("Offline since ") + time;
}

// boardMore(4) gives "+4 more"; the count is not checked, so 0 still gives "+0 more" and hiding
// that line is up to the caller.
QString AppLocalizationsEn::boardMore(int count) const
{
    return QStringLiteral("+%1 more").arg(count);
}

} // namespace kestrolan
