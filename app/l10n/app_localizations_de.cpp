/*
 * Defines the German catalogue. Each parameterless key is one macro line returning a fixed
 * literal. Each text with parameters joins fixed German pieces around its argument in German word
 * order. callsWaiting is the only one that branches on its number, to pick among zero, singular
 * and plural wording. No member reads or writes any state, so the same arguments always give the
 * same text.
 */
#include "l10n/app_localizations_de.h"

namespace kestrolan {

// One line per key, so that the catalogue reads as a table and compares easily with the
// other languages.
#define KESTROLAN_TEXT(key, text)                                                                  \
    QString AppLocalizationsDe::key() const                                                        \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }

// Each line defines the override for one key. QStringLiteral builds the string's data at compile
// time, so a call allocates nothing for the text. A key that is declared through the overrides
// macro but has no line here leaves its method undefined, which fails at link time. Numbers inside
// texts, such as the 10 minutes in callDropped and the 3 boards in errBOARD_LIMIT_REACHED, are
// fixed in the literal rather than passed as parameters.
KESTROLAN_TEXT(appTitle, "Kestrolan")
KESTROLAN_TEXT(cancel, "Abbrechen")
KESTROLAN_TEXT(confirm, "Bestätigen")
KESTROLAN_TEXT(save, "Speichern")
KESTROLAN_TEXT(next, "Weiter")
KESTROLAN_TEXT(open, "Öffnen")
KESTROLAN_TEXT(search, "Suchen")
KESTROLAN_TEXT(settings, "Einstellungen")
KESTROLAN_TEXT(settingsPassword, "Geräte-Passwort eingeben, um die Einstellungen zu öffnen.")
KESTROLAN_TEXT(settingsSaved, "Einstellungen gespeichert")
KESTROLAN_TEXT(language, "Sprache")
KESTROLAN_TEXT(languageSystem, "Sprache des Telefons")
KESTROLAN_TEXT(connectTitle, "Mit Ihrem Standort verbinden")
KESTROLAN_TEXT(connectHint,
    "Standortcode und Geräte-Passwort eingeben. Beide stehen im Admin-Bereich auf der Seite "
    "„Geräte“.")
KESTROLAN_TEXT(facilityCode, "Standortcode")
KESTROLAN_TEXT(devicePassword, "Geräte-Passwort")
KESTROLAN_TEXT(setupTitle, "Wo wird dieses Gerät eingesetzt?")
KESTROLAN_TEXT(roleLocation, "Rufstelle")
KESTROLAN_TEXT(roleLocationHint, "Ruft von hier einen Stapler.")
KESTROLAN_TEXT(roleForklift, "Stapler")
KESTROLAN_TEXT(roleForkliftHint, "Empfängt Rufe für diesen Stapler.")
KESTROLAN_TEXT(roleBoard, "Anzeigetafel")
KESTROLAN_TEXT(roleBoardHint,
    "Reine Anzeige für den ganzen Standort (z. B. ein Fernseher): Hallenplan live, offene Rufe, "
    "Alarme. Kann keine Rufe auslösen.")
KESTROLAN_TEXT(stationTag, "Station")
KESTROLAN_TEXT(noChoices,
    "An diesem Standort ist noch nichts eingerichtet. Bitte zuerst im Admin-Bereich anlegen.")
KESTROLAN_TEXT(deviceName, "Gerätename")
KESTROLAN_TEXT(textSize, "Schriftgröße")
KESTROLAN_TEXT(textSizeStandard, "Standard")
KESTROLAN_TEXT(textSizeLarge, "Groß")
KESTROLAN_TEXT(textSizeLargest, "Am größten")
KESTROLAN_TEXT(startUsing, "Starten")
KESTROLAN_TEXT(disconnect, "Gerät trennen")
KESTROLAN_TEXT(disconnectConfirm,
    "Dieses Gerät wird vom Standort getrennt. Um es wieder zu nutzen, brauchen Sie Standortcode "
    "und Passwort.")
KESTROLAN_TEXT(serverTitle, "Serveradresse")
KESTROLAN_TEXT(serverHint,
    "Bei einer eigenen Installation vor Ort die Adresse eingeben, die Ihre IT-Abteilung Ihnen "
    "gegeben hat.")
KESTROLAN_TEXT(serverCloudHint, "Für die Kestrolan-Cloud leer lassen.")
KESTROLAN_TEXT(serverAddress, "Adresse")
KESTROLAN_TEXT(serverReset, "Standard verwenden")
KESTROLAN_TEXT(serverInvalid, "Gültige Adresse eingeben, z. B. kestrolan.werk.local")
KESTROLAN_TEXT(
    serverUnreachable, "Server nicht erreichbar. Adresse, Netzwerk und Zertifikat prüfen.")
KESTROLAN_TEXT(serverNotKestrolan, "Unter dieser Adresse wurde kein Kestrolan-Server gefunden.")
KESTROLAN_TEXT(intro1Title, "Rufen mit einem Tipp")
KESTROLAN_TEXT(intro1Text,
    "Am Tablet oder PC an der Linie rufen Sie mit einem einzigen Tipp einen Staplerfahrer genau "
    "dorthin, wo Sie ihn brauchen.")
KESTROLAN_TEXT(intro2Title, "Fahrer wissen sofort Bescheid")
KESTROLAN_TEXT(intro2Text,
    "Der Ruf erscheint als Benachrichtigung auf dem Gerät des Staplers. Sobald er angenommen ist, "
    "verfolgen Sie den Status live.")
KESTROLAN_TEXT(intro3Title, "In wenigen Minuten startklar")
KESTROLAN_TEXT(intro3Text,
    "Verbinden Sie dieses Gerät mit Standortcode und Geräte-Passwort aus dem Admin-Bereich und "
    "richten Sie es als Rufstelle oder Stapler ein.")
KESTROLAN_TEXT(introSkip, "Überspringen")
KESTROLAN_TEXT(introStart, "Los geht's")
KESTROLAN_TEXT(callNow, "Rufen")
KESTROLAN_TEXT(confirmCallTitle, "Stapler rufen?")
KESTROLAN_TEXT(callSent, "Ruf gesendet")
KESTROLAN_TEXT(callOpenLabel, "Ruf offen")
KESTROLAN_TEXT(callWaitingForNetwork, "Warten auf das Netzwerk")
KESTROLAN_TEXT(withdrawCallTitle, "Ruf zurückziehen?")
KESTROLAN_TEXT(withdrawCallText,
    "Dieser Ruf hat den Server noch nicht erreicht. Er wird gesendet, sobald das Netzwerk wieder "
    "da ist, außer Sie ziehen ihn zurück.")
KESTROLAN_TEXT(withdrawCall, "Zurückziehen")
KESTROLAN_TEXT(callDropped,
    "Der Ruf konnte 10 Minuten lang nicht gesendet werden und wurde verworfen. Bitte erneut "
    "rufen.")
KESTROLAN_TEXT(chooseTarget, "Wohin soll es gehen?")
KESTROLAN_TEXT(openCalls, "Offene Rufe")
KESTROLAN_TEXT(noOpenCalls, "Keine offenen Rufe")
KESTROLAN_TEXT(cancelCall, "Ruf abbrechen")
KESTROLAN_TEXT(waitingForForklift, "Wartet auf Stapler")
KESTROLAN_TEXT(waitingLoads, "Wartende Ladungen")
KESTROLAN_TEXT(stationDone, "Fertig, zurücksenden")
KESTROLAN_TEXT(stationDismiss, "Entfernen")
KESTROLAN_TEXT(
    dismissConfirm, "Die Ladung wird aus der Liste entfernt, ohne zurückgesendet zu werden.")
KESTROLAN_TEXT(incomingCalls, "Eingehende Rufe")
KESTROLAN_TEXT(noIncomingCalls, "Gerade keine Rufe")
KESTROLAN_TEXT(accept, "Annehmen")
KESTROLAN_TEXT(currentJob, "Aktueller Auftrag")
KESTROLAN_TEXT(arrived, "Angekommen")
KESTROLAN_TEXT(pickedUp, "Aufgenommen")
KESTROLAN_TEXT(droppedOff, "Abgestellt")
KESTROLAN_TEXT(release, "Auftrag zurückgeben")
KESTROLAN_TEXT(signIn, "Anmelden")
KESTROLAN_TEXT(signOut, "Abmelden")
KESTROLAN_TEXT(useEmployeeNo, "Mit Personalnummer anmelden")
KESTROLAN_TEXT(useCard, "Mit Karte anmelden")
KESTROLAN_TEXT(employeeNo, "Personalnummer")
KESTROLAN_TEXT(cardNo, "Kartennummer")
KESTROLAN_TEXT(pin, "PIN (falls vorhanden)")
KESTROLAN_TEXT(signInScan, "Karte scannen")
KESTROLAN_TEXT(signInScanHint, "Karte an das Lesegerät halten.")
KESTROLAN_TEXT(nfcButton, "Karte mit dem Telefon scannen")
KESTROLAN_TEXT(nfcPrompt, "Karte oben an die Rückseite des Telefons halten.")
KESTROLAN_TEXT(nfcDone, "Karte gelesen")
KESTROLAN_TEXT(nfcFailed, "Karte konnte nicht gelesen werden. Bitte erneut versuchen.")
KESTROLAN_TEXT(nfcUnsupported,
    "Das Telefon kann diese Karte nicht lesen. Kartennummer eintippen oder ein Lesegerät "
    "verwenden.")
KESTROLAN_TEXT(boardNewCall, "Neuer Ruf")
KESTROLAN_TEXT(boardMute, "Stumm")
KESTROLAN_TEXT(boardUnmute, "Ton an")
KESTROLAN_TEXT(boardLayout, "Ansicht")
KESTROLAN_TEXT(boardWaiting, "Wartend")
KESTROLAN_TEXT(boardCompletedToday, "Heute erledigt")
KESTROLAN_TEXT(boardAvgAccept, "Ø Zeit bis Annahme")
KESTROLAN_TEXT(boardStatusPending, "Wartet")
KESTROLAN_TEXT(boardStatusAccepted, "Unterwegs")
KESTROLAN_TEXT(boardStatusArrived, "Ladung aufgenommen")
KESTROLAN_TEXT(offline, "Offline — Verbindung wird wiederhergestellt")
KESTROLAN_TEXT(errGeneric, "Etwas ist schiefgelaufen. Bitte erneut versuchen.")
KESTROLAN_TEXT(errBOARD_LIMIT_REACHED,
    "Dieser Standort hat bereits 3 Anzeigetafeln. Bitte zuerst eine im Admin-Bereich entfernen.")
KESTROLAN_TEXT(errCALL_ALREADY_TAKEN, "Ein anderer Stapler hat diesen Ruf übernommen.")
KESTROLAN_TEXT(errCONNECT_INVALID, "Standortcode oder Passwort ist falsch.")
KESTROLAN_TEXT(errDEVICE_PASSWORD_INVALID, "Falsches Passwort.")
KESTROLAN_TEXT(errDUPLICATE_OPEN_CALL, "Für diese Rufart ist bereits ein Ruf offen.")
KESTROLAN_TEXT(errFORKLIFT_BUSY, "Erst den aktuellen Auftrag abschließen.")
KESTROLAN_TEXT(errNOT_AT_STATION, "Diese Ladung wartet nicht mehr hier.")
KESTROLAN_TEXT(errOPERATOR_INVALID, "Karte oder Personalnummer nicht erkannt.")
KESTROLAN_TEXT(errOPERATOR_NOT_ALLOWED, "Sie sind für dieses Gerät nicht freigegeben.")
KESTROLAN_TEXT(errOPERATOR_REQUIRED, "Bitte zuerst anmelden.")
KESTROLAN_TEXT(errTARGET_INVALID, "Der gewählte Eintrag existiert nicht mehr. Liste aktualisieren.")
KESTROLAN_TEXT(errTARGET_REQUIRED, "Bitte ein Ziel wählen.")
KESTROLAN_TEXT(errTOO_MANY_REQUESTS, "Zu viele Versuche. Bitte ein paar Minuten warten.")
KESTROLAN_TEXT(errUNAUTHORIZED, "Dieses Gerät wurde getrennt.")
KESTROLAN_TEXT(errVALIDATION_FAILED, "Bitte die Eingaben prüfen.")
KESTROLAN_TEXT(exitApp, "Beenden")
KESTROLAN_TEXT(exitAppTitle, "Kestrolan schließen?")
KESTROLAN_TEXT(exitAppText, "Solange die App geschlossen ist, erhält dieses Gerät keine Rufe.")
KESTROLAN_TEXT(about, "Info")
KESTROLAN_TEXT(aboutTagline, "Staplerrufsystem")
KESTROLAN_TEXT(aboutVersion, "Version")
KESTROLAN_TEXT(aboutServer, "Server")
KESTROLAN_TEXT(aboutWebsite, "Website")
KESTROLAN_TEXT(aboutEmail, "E-Mail")
KESTROLAN_TEXT(emailCopied, "E-Mail-Adresse kopiert")
KESTROLAN_TEXT(aboutLicenses, "Open-Source-Lizenzen")
KESTROLAN_TEXT(diagnostics, "Diagnose")
KESTROLAN_TEXT(diagBuild, "Erstellt mit")
KESTROLAN_TEXT(diagKind, "Gerätetyp")
KESTROLAN_TEXT(diagNotSetUp, "Nicht eingerichtet")
KESTROLAN_TEXT(diagDeviceId, "Geräte-ID")
KESTROLAN_TEXT(diagServerSource, "Adresse aus")
KESTROLAN_TEXT(diagSourceSaved, "Gespeicherte Einstellung")
KESTROLAN_TEXT(diagSourceDefault, "Voreinstellung")
KESTROLAN_TEXT(diagApi, "Geräte-API")
KESTROLAN_TEXT(diagApiAnswers, "Antwortet")
KESTROLAN_TEXT(diagApiSilent, "Keine Antwort")
KESTROLAN_TEXT(diagNotAskedYet, "Noch nicht gefragt")
KESTROLAN_TEXT(diagLastAnswer, "Letzte Antwort")
KESTROLAN_TEXT(diagChannel, "Live-Verbindung")
KESTROLAN_TEXT(diagChannelUp, "Verbunden")
KESTROLAN_TEXT(diagChannelDown, "Nicht verbunden")
KESTROLAN_TEXT(diagChannelSince, "Seit")
KESTROLAN_TEXT(diagLastList, "Letzte Aktualisierung")
KESTROLAN_TEXT(diagLogFolder, "Protokollordner")
KESTROLAN_TEXT(diagNoLog, "Wird nicht geschrieben")
KESTROLAN_TEXT(diagWarnings, "Letzte Warnungen")
KESTROLAN_TEXT(diagNoWarnings, "Keine Warnungen")
KESTROLAN_TEXT(diagNever, "Nie")
KESTROLAN_TEXT(boardLate, "Verspätet")

#undef KESTROLAN_TEXT

QString AppLocalizationsDe::serverLabel(const QString& server) const
{
    // Puts the label before the address, so "kestrolan.werk.local" gives "Server:
    // kestrolan.werk.local".
    return QStringLiteral("Server: ") + server;
}

// German puts the forklift's name first and the verb phrase after it.
QString AppLocalizationsDe::forkliftArriving(const QString& forklift) const
{
    // For example, "Stapler 4" gives "Stapler 4 ist unterwegs".
    return forklift + QStringLiteral(" ist unterwegs");
}

// Uses the same order as forkliftArriving, with the name leading the phrase.
QString AppLocalizationsDe::loadPickedUp(const QString& forklift) const
{
    // For example, "F2" gives "F2 hat aufgenommen".
    return forklift + QStringLiteral(" hat aufgenommen");
}

// Uses the preposition as a prefix, so "Halle 1" gives "Von Halle 1".
QString AppLocalizationsDe::fromLocation(const QString& location) const
{
    return QStringLiteral("Von ") + location;
}

// Uses a prefix with no separator other than the space, so "Tor 3" gives "Wartet an Tor 3".
QString AppLocalizationsDe::waitingAt(const QString& location) const
{
    return QStringLiteral("Wartet an ") + location;
}

// Names the destination, so "Linie 2" gives "Geht zurück zu Linie 2".
QString AppLocalizationsDe::sendingBackTo(const QString& location) const
{
    return QStringLiteral("Geht zurück zu ") + location;
}

// Names the origin, the reverse of sendingBackTo, so "Linie 2" gives "Kommt zurück von Linie 2".
QString AppLocalizationsDe::returningFrom(const QString& location) const
{
    return QStringLiteral("Kommt zurück von ") + location;
}

// Places the number between "vor" and the abbreviation. There is no singular branch, because
// "Min." serves for every count.
QString AppLocalizationsDe::minutesAgo(int minutes) const
{
    // QString::number prints plain decimal digits, so 5 gives "vor 5 Min." and 1 gives "vor 1
    // Min.".
    return QStringLiteral("vor ") + QString::number(minutes) + QStringLiteral(" Min.");
}

// Uses a label and colon, so "Regal A" gives "Abholen: Regal A".
QString AppLocalizationsDe::pickupAt(const QString& location) const
{
    return QStringLiteral("Abholen: ") + location;
}

// Uses the same label-and-colon form as pickupAt, so "Linie 2" gives "Liefern an: Linie 2".
QString AppLocalizationsDe::deliverTo(const QString& location) const
{
    return QStringLiteral("Liefern an: ") + location;
}

// Picks the wording from the count rather than only inserting the number, because German changes
// both the noun and the verb between singular and plural.
QString AppLocalizationsDe::callsWaiting(int count) const
{
    // Zero is not printed as a number. It reads as "no further calls open".
    if (count == 0)
        return QStringLiteral("Keine weiteren Rufe offen");
    // Exactly 1 takes the singular noun and verb.
    if (count == 1)
        return QStringLiteral("1 Ruf wartet");
    // Every other count falls through here. arg fills %1 with the decimal value, so 4 gives "4
    // Rufe warten".
    return QStringLiteral("%1 Rufe warten").arg(count);
}

// Prints the number followed by the unit symbol, so 42 gives "42 s".
QString AppLocalizationsDe::boardSeconds(int seconds) const
{
    return QString::number(seconds) + QStringLiteral(" s");
}

// Neither part is zero-padded, so (2, 5) gives "2 Min. 5 s".
QString AppLocalizationsDe::boardDuration(int minutes, int seconds) const
{
    // The space after "Min." separates the two parts. Without it, the seconds would run into the
    // abbreviation.
    return QString::number(minutes) + QStringLiteral(" Min. ") + QString::number(seconds)
        + QStringLiteral(" s");
}

// Prints whole minutes with the same abbreviation as minutesAgo, so 7 gives "7 Min.".
QString AppLocalizationsDe::boardMinutes(int minutes) const
{
    return QString::number(minutes) + QStringLiteral(" Min.");
}

// Minutes are not padded, so (1, 5) gives "1 Std. 5 Min." and (2, 30) gives "2 Std. 30 Min.".
QString AppLocalizationsDe::boardHours(int hours, int minutes) const
{
    return QString::number(hours) + QStringLiteral(" Std. ") + QString::number(minutes)
        + QStringLiteral(" Min.");
}

// The time of day is inserted exactly as the caller formatted it, so "14:05" gives "Offline seit
// 14:05".
QString AppLocalizationsDe::boardOfflineSince(const QString& time) const
{
    return QStringLiteral("Offline seit ") + time;
}

// Only the count varies. The plus sign and "weitere" stay the same for every number.
QString AppLocalizationsDe::boardMore(int count) const
{
    // arg replaces %1 with the decimal count, so 3 gives "+3 weitere".
    return QStringLiteral("+%1 weitere").arg(count);
}

} // namespace kestrolan
