/*
 * Declares the message catalogue interface shared by every interface language, and the functions
 * that pick a catalogue. The key list below is expanded twice: once into the abstract getters of
 * AppLocalizations, and once into the override declarations that each language class pulls in.
 * Texts with parameters are declared by hand beside the list. The table of CatalogueLanguage
 * entries links each language code to its catalogue and its menu place. lookupAppLocalizations,
 * resolveLanguage and texts all work from that table, and they differ only in how they treat a
 * language with no catalogue.
 */
#pragma once

#include "errors/errors.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kestrolan {

// Every message key without parameters, in the order of the screens that show it. The list
// declares the catalogue's operations below and lets tests walk every one of them.
#define KESTROLAN_FIXED_TEXT_KEYS(X)                                                               \
    X(appTitle)                                                                                    \
    X(cancel)                                                                                      \
    X(confirm)                                                                                     \
    X(save)                                                                                        \
    X(next)                                                                                        \
    X(open)                                                                                        \
    X(search)                                                                                      \
    X(settings)                                                                                    \
    X(settingsPassword)                                                                            \
    X(settingsSaved)                                                                               \
    X(language)                                                                                    \
    X(languageSystem)                                                                              \
    X(connectTitle)                                                                                \
    X(connectHint)                                                                                 \
    X(facilityCode)                                                                                \
    X(devicePassword)                                                                              \
    X(setupTitle)                                                                                  \
    X(roleLocation)                                                                                \
    X(roleLocationHint)                                                                            \
    X(roleForklift)                                                                                \
    X(roleForkliftHint)                                                                            \
    X(roleBoard)                                                                                   \
    X(roleBoardHint)                                                                               \
    X(stationTag)                                                                                  \
    X(noChoices)                                                                                   \
    X(deviceName)                                                                                  \
    X(textSize)                                                                                    \
    X(textSizeStandard)                                                                            \
    X(textSizeLarge)                                                                               \
    X(textSizeLargest)                                                                             \
    X(startUsing)                                                                                  \
    X(disconnect)                                                                                  \
    X(disconnectConfirm)                                                                           \
    X(serverTitle)                                                                                 \
    X(serverHint)                                                                                  \
    X(serverCloudHint)                                                                             \
    X(serverAddress)                                                                               \
    X(serverReset)                                                                                 \
    X(serverInvalid)                                                                               \
    X(serverUnreachable)                                                                           \
    X(serverNotKestrolan)                                                                          \
    X(intro1Title)                                                                                 \
    X(intro1Text)                                                                                  \
    X(intro2Title)                                                                                 \
    X(intro2Text)                                                                                  \
    X(intro3Title)                                                                                 \
    X(intro3Text)                                                                                  \
    X(introSkip)                                                                                   \
    X(introStart)                                                                                  \
    X(callNow)                                                                                     \
    X(confirmCallTitle)                                                                            \
    X(callSent)                                                                                    \
    X(callOpenLabel)                                                                               \
    X(callWaitingForNetwork)                                                                       \
    X(withdrawCallTitle)                                                                           \
    X(withdrawCallText)                                                                            \
    X(withdrawCall)                                                                                \
    X(callDropped)                                                                                 \
    X(chooseTarget)                                                                                \
    X(openCalls)                                                                                   \
    X(noOpenCalls)                                                                                 \
    X(cancelCall)                                                                                  \
    X(waitingForForklift)                                                                          \
    X(waitingLoads)                                                                                \
    X(stationDone)                                                                                 \
    X(stationDismiss)                                                                              \
    X(dismissConfirm)                                                                              \
    X(incomingCalls)                                                                               \
    X(noIncomingCalls)                                                                             \
    X(accept)                                                                                      \
    X(currentJob)                                                                                  \
    X(arrived)                                                                                     \
    X(pickedUp)                                                                                    \
    X(droppedOff)                                                                                  \
    X(release)                                                                                     \
    X(signIn)                                                                                      \
    X(signOut)                                                                                     \
    X(useEmployeeNo)                                                                               \
    X(useCard)                                                                                     \
    X(employeeNo)                                                                                  \
    X(cardNo)                                                                                      \
    X(pin)                                                                                         \
    X(signInScan)                                                                                  \
    X(signInScanHint)                                                                              \
    X(nfcButton)                                                                                   \
    X(nfcPrompt)                                                                                   \
    X(nfcDone)                                                                                     \
    X(nfcFailed)                                                                                   \
    X(nfcUnsupported)                                                                              \
    X(boardNewCall)                                                                                \
    X(boardMute)                                                                                   \
    X(boardUnmute)                                                                                 \
    X(boardLayout)                                                                                 \
    X(boardWaiting)                                                                                \
    X(boardCompletedToday)                                                                         \
    X(boardAvgAccept)                                                                              \
    X(boardStatusPending)                                                                          \
    X(boardStatusAccepted)                                                                         \
    X(boardStatusArrived)                                                                          \
    X(offline)                                                                                     \
    X(errGeneric)                                                                                  \
    X(errBOARD_LIMIT_REACHED)                                                                      \
    X(errCALL_ALREADY_TAKEN)                                                                       \
    X(errCONNECT_INVALID)                                                                          \
    X(errDEVICE_PASSWORD_INVALID)                                                                  \
    X(errDUPLICATE_OPEN_CALL)                                                                      \
    X(errFORKLIFT_BUSY)                                                                            \
    X(errNOT_AT_STATION)                                                                           \
    X(errOPERATOR_INVALID)                                                                         \
    X(errOPERATOR_NOT_ALLOWED)                                                                     \
    X(errOPERATOR_REQUIRED)                                                                        \
    X(errTARGET_INVALID)                                                                           \
    X(errTARGET_REQUIRED)                                                                          \
    X(errTOO_MANY_REQUESTS)                                                                        \
    X(errUNAUTHORIZED)                                                                             \
    X(errVALIDATION_FAILED)                                                                        \
    X(exitApp)                                                                                     \
    X(exitAppTitle)                                                                                \
    X(exitAppText)                                                                                 \
    X(about)                                                                                       \
    X(aboutTagline)                                                                                \
    X(aboutVersion)                                                                                \
    X(aboutServer)                                                                                 \
    X(aboutWebsite)                                                                                \
    X(aboutEmail)                                                                                  \
    X(emailCopied)                                                                                 \
    X(aboutLicenses)                                                                               \
    X(diagnostics)                                                                                 \
    X(diagBuild)                                                                                   \
    X(diagKind)                                                                                    \
    X(diagNotSetUp)                                                                                \
    X(diagDeviceId)                                                                                \
    X(diagServerSource)                                                                            \
    X(diagSourceSaved)                                                                             \
    X(diagSourceDefault)                                                                           \
    X(diagApi)                                                                                     \
    X(diagApiAnswers)                                                                              \
    X(diagApiSilent)                                                                               \
    X(diagNotAskedYet)                                                                             \
    X(diagLastAnswer)                                                                              \
    X(diagChannel)                                                                                 \
    X(diagChannelUp)                                                                               \
    X(diagChannelDown)                                                                             \
    X(diagChannelSince)                                                                            \
    X(diagLastList)                                                                                \
    X(diagLogFolder)                                                                               \
    X(diagNoLog)                                                                                   \
    X(diagWarnings)                                                                                \
    X(diagNoWarnings)                                                                              \
    X(diagNever)                                                                                   \
    X(boardLate)

// The message catalogue of one interface language: one operation per message key, named as the
// key. Implementations hold no state. A text with parameters is a plain concatenation of its
// template's pieces, so each language keeps its own word order; numbers are plain digits.
class AppLocalizations {
public:
    // Catalogues are reached through AppLocalizations pointers and references, such as
    // CatalogueLanguage::catalogue. The virtual destructor means a derived catalogue destroyed
    // through the base runs its own destructor.
    virtual ~AppLocalizations() = default;

// Turns each key into a pure virtual const getter. For example, X(cancel) becomes "virtual QString
// cancel() const = 0;", so the method name and the key are the same identifier.
#define KESTROLAN_DECLARE_TEXT(key) virtual QString key() const = 0;
    // Expanding the whole list here makes every key abstract. A language class that fails to
    // provide even one key stays abstract and cannot be instantiated. The helper macro is
    // undefined right after, so it does not leak into files that include this header.
    KESTROLAN_FIXED_TEXT_KEYS(KESTROLAN_DECLARE_TEXT)
#undef KESTROLAN_DECLARE_TEXT

    virtual QString serverLabel(const QString& server) const = 0;
    // Each text with parameters takes a name that the caller has already formatted and returns the
    // whole phrase. Each language chooses where the name goes. In German, forkliftArriving("F2")
    // puts the name first and gives "F2 ist unterwegs".
    virtual QString forkliftArriving(const QString& forklift) const = 0;
    // Takes the forklift's name, not an id, and builds the phrase around it. In German, the name
    // leads the phrase.
    virtual QString loadPickedUp(const QString& forklift) const = 0;
    // Takes the location's display name and prefixes it with the language's word for "from". For
    // example, German gives "Von Halle 1" for "Halle 1".
    virtual QString fromLocation(const QString& location) const = 0;
    // Names the location where something is waiting. The argument is inserted unchanged into the
    // language's phrase.
    virtual QString waitingAt(const QString& location) const = 0;
    // Names the destination of a load being sent back. returningFrom below names the origin
    // instead, so the two take different locations for the same trip.
    virtual QString sendingBackTo(const QString& location) const = 0;
    // Names the place a load is coming back from, not where it is going. This is the counterpart
    // of sendingBackTo.
    virtual QString returningFrom(const QString& location) const = 0;
    // Receives the elapsed minutes as a whole number, which is printed as plain digits. Each
    // language decides any prefix, suffix or singular form.
    virtual QString minutesAgo(int minutes) const = 0;
    // Names where a load is to be collected. The location text is appended after the language's
    // label.
    virtual QString pickupAt(const QString& location) const = 0;
    // Names where a load is to be delivered. This pairs with pickupAt on the same job.
    virtual QString deliverTo(const QString& location) const = 0;
    // How many calls wait for a forklift, on the current job's screen.
    virtual QString callsWaiting(int count) const = 0;
    // The four board timings each take durations that the caller has already split into units.
    // This one shows seconds only. In German, 42 gives "42 s".
    virtual QString boardSeconds(int seconds) const = 0;
    // Shows minutes and seconds together. Neither part is zero-padded by the interface's contract
    // of plain digits, so German gives "2 Min. 5 s" for (2, 5).
    virtual QString boardDuration(int minutes, int seconds) const = 0;
    // Shows whole minutes only, with no seconds part. In German, 7 gives "7 Min.".
    virtual QString boardMinutes(int minutes) const = 0;
    // Shows hours and minutes. The caller splits the total before calling, so 90 minutes arrives
    // as (1, 30), and German renders that as "1 Std. 30 Min.".
    virtual QString boardHours(int hours, int minutes) const = 0;
    // Since when the board has had no server or no live channel, at a time of day.
    virtual QString boardOfflineSince(const QString& time) const = 0;
    // How many open calls the board's list holds beyond the page it shows.
    virtual QString boardMore(int count) const = 0;
};

// The declarations that every language's catalogue repeats.
#define KESTROLAN_OVERRIDE_TEXT(key) QString key() const override;
// A language class places this one macro in its body to declare every override at once. Because it
// expands the same key list, any key added to the list is declared in every language class that
// uses it, and that language's source must then define it or linking fails. The override keyword
// makes the compiler reject a parameter signature that drifts from the base.
// KESTROLAN_OVERRIDE_TEXT is left defined on purpose, because this macro needs it each time it is
// expanded.
#define KESTROLAN_APP_LOCALIZATIONS_OVERRIDES                                                      \
    KESTROLAN_FIXED_TEXT_KEYS(KESTROLAN_OVERRIDE_TEXT)                                             \
    QString serverLabel(const QString& server) const override;                                     \
    QString forkliftArriving(const QString& forklift) const override;                              \
    QString loadPickedUp(const QString& forklift) const override;                                  \
    QString fromLocation(const QString& location) const override;                                  \
    QString waitingAt(const QString& location) const override;                                     \
    QString sendingBackTo(const QString& location) const override;                                 \
    QString returningFrom(const QString& location) const override;                                 \
    QString minutesAgo(int minutes) const override;                                                \
    QString pickupAt(const QString& location) const override;                                      \
    QString deliverTo(const QString& location) const override;                                     \
    QString callsWaiting(int count) const override;                                                \
    QString boardSeconds(int seconds) const override;                                              \
    QString boardDuration(int minutes, int seconds) const override;                                \
    QString boardMinutes(int minutes) const override;                                              \
    QString boardHours(int hours, int minutes) const override;                                     \
    QString boardOfflineSince(const QString& time) const override;                                 \
    QString boardMore(int count) const override;

// A language that has no catalogue.
class UnsupportedLanguageError : public Error {
public:
    using Error::Error;
};

// A catalogue language: its code, its own name for itself, its catalogue and its place in the
// language menu (from 0).
struct CatalogueLanguage {
    // The code that supportedLanguages lists, in the same order as this table. It is the value
    // that the stored choice and the system languages are matched against.
    QString code;
    QString name;
    // Points at the language's catalogue. A pointer rather than a reference member keeps the
    // struct copy-assignable, which the std::vector table relies on for ordinary operations.
    const AppLocalizations* catalogue;
    // Kept apart from the table order. This lets the menu order differ from catalogue order, in
    // which the first entry must be the fallback language. Places start at 0.
    int menuPlace;
};

// The one table of the languages, in catalogue order; the first is the fallback when nothing
// else matches.
const std::vector<CatalogueLanguage>& catalogueLanguages();

// The codes of `catalogueLanguages`, in the same order.
const QStringList& supportedLanguages();

// The catalogue of the locale's language; region and script do not count. Throws
// UnsupportedLanguageError, naming the locale, for any other language.
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);

// The language in effect: the stored choice when it names a catalogue language, else the first
// of the system's preferred interface languages (BCP 47 tags, most preferred first) that has a
// catalogue, else the fallback language.
QString resolveLanguage(const std::optional<QString>& choice, const QStringList& systemLanguages);

// The catalogue of the language in effect, which is the default QLocale's (LanguageSwitch sets
// it). Where no language was ever set, as in a test, the C locale counts as English, as its
// BCP 47 name says, and any other language without a catalogue gets the fallback language
// rather than a failure.
const AppLocalizations& texts();

} // namespace kestrolan
