/*
 * Supplies the French wording of the app's texts as const member functions of AppLocalizationsFr,
 * following the same pattern as the English and Spanish catalogues. A local macro generates one
 * method per fixed text, and texts that embed a forklift, a location, a count or a time are
 * written by hand after the table. No state is kept, so any method can be called at any time. The
 * texts address the user as vous and put a space before ? and :, which new entries should follow
 * so the screens stay consistent.
 */
#include "l10n/app_localizations_fr.h"

namespace kestrolan {

// One line per key, so that the catalogue reads as a table and compares easily with the
// other languages.
#define KESTROLAN_TEXT(key, text)                                                                  \
    QString AppLocalizationsFr::key() const                                                        \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }

// Every entry becomes AppLocalizationsFr::key, so the key must match the class declaration letter
// for letter. Apostrophes such as in l'appareil are plain characters inside the double-quoted
// literal and need no escaping, while accented letters and the em dash need the compiler to read
// the file as UTF-8. Texts split in the middle are adjacent literals joined by the compiler before
// QStringLiteral builds the string.
KESTROLAN_TEXT(appTitle, "Kestrolan")
KESTROLAN_TEXT(cancel, "Annuler")
KESTROLAN_TEXT(confirm, "Confirmer")
KESTROLAN_TEXT(save, "Enregistrer")
KESTROLAN_TEXT(next, "Continuer")
KESTROLAN_TEXT(open, "Ouvrir")
KESTROLAN_TEXT(search, "Rechercher")
KESTROLAN_TEXT(settings, "Paramètres")
KESTROLAN_TEXT(
    settingsPassword, "Saisissez le mot de passe de l'appareil pour ouvrir les paramètres.")
KESTROLAN_TEXT(settingsSaved, "Paramètres enregistrés")
KESTROLAN_TEXT(language, "Langue")
KESTROLAN_TEXT(languageSystem, "Langue du téléphone")
KESTROLAN_TEXT(connectTitle, "Connexion à votre site")
KESTROLAN_TEXT(connectHint,
    "Saisissez le code du site et le mot de passe de l'appareil affichés sur la page Appareils du "
    "panneau d'administration.")
KESTROLAN_TEXT(facilityCode, "Code du site")
KESTROLAN_TEXT(devicePassword, "Mot de passe de l'appareil")
KESTROLAN_TEXT(setupTitle, "Où cet appareil sera-t-il utilisé ?")
KESTROLAN_TEXT(roleLocation, "Poste")
KESTROLAN_TEXT(roleLocationHint, "Appelle un chariot à ce poste.")
KESTROLAN_TEXT(roleForklift, "Chariot")
KESTROLAN_TEXT(roleForkliftHint, "Reçoit les appels pour ce chariot.")
KESTROLAN_TEXT(roleBoard, "Tableau")
KESTROLAN_TEXT(roleBoardHint,
    "Écran d'affichage seul pour tout le site (par ex. une télévision) : plan en direct, appels en "
    "cours, alertes. Il ne peut pas créer d'appels.")
KESTROLAN_TEXT(stationTag, "Station")
KESTROLAN_TEXT(noChoices,
    "Rien n'est encore configuré sur ce site. Ajoutez-le d'abord dans le panneau d'administration.")
KESTROLAN_TEXT(deviceName, "Nom de l'appareil")
KESTROLAN_TEXT(textSize, "Taille du texte")
KESTROLAN_TEXT(textSizeStandard, "Standard")
KESTROLAN_TEXT(textSizeLarge, "Grande")
KESTROLAN_TEXT(textSizeLargest, "Très grande")
KESTROLAN_TEXT(startUsing, "Commencer")
KESTROLAN_TEXT(disconnect, "Déconnecter l'appareil")
KESTROLAN_TEXT(disconnectConfirm,
    "Cet appareil sera déconnecté du site. Pour l'utiliser à nouveau, il vous faudra le code du "
    "site et le mot de passe.")
KESTROLAN_TEXT(serverTitle, "Adresse du serveur")
KESTROLAN_TEXT(serverHint,
    "Pour une installation sur site, saisissez l'adresse fournie par votre service informatique.")
KESTROLAN_TEXT(serverCloudHint, "Laissez vide pour le cloud Kestrolan.")
KESTROLAN_TEXT(serverAddress, "Adresse")
KESTROLAN_TEXT(serverReset, "Adresse par défaut")
KESTROLAN_TEXT(serverInvalid, "Saisissez une adresse valide, par ex. kestrolan.usine.local")
KESTROLAN_TEXT(
    serverUnreachable, "Serveur injoignable. Vérifiez l'adresse, le réseau et le certificat.")
KESTROLAN_TEXT(serverNotKestrolan, "Aucun serveur Kestrolan trouvé à cette adresse.")
KESTROLAN_TEXT(intro1Title, "Appelez d'un seul geste")
KESTROLAN_TEXT(intro1Text,
    "Depuis la tablette ou le PC de la ligne, appelez un cariste là où vous en avez besoin, d'une "
    "seule touche.")
KESTROLAN_TEXT(intro2Title, "Les caristes sont prévenus aussitôt")
KESTROLAN_TEXT(intro2Text,
    "L'appel arrive sous forme de notification sur l'appareil du chariot. Une fois accepté, vous "
    "suivez son état en direct.")
KESTROLAN_TEXT(intro3Title, "Opérationnel en quelques minutes")
KESTROLAN_TEXT(intro3Text,
    "Connectez cet appareil avec le code du site et le mot de passe du panneau d'administration, "
    "puis configurez-le comme poste ou chariot.")
KESTROLAN_TEXT(introSkip, "Passer")
KESTROLAN_TEXT(introStart, "Commencer")
KESTROLAN_TEXT(callNow, "Appeler")
KESTROLAN_TEXT(confirmCallTitle, "Appeler un chariot ?")
KESTROLAN_TEXT(callSent, "Appel envoyé")
KESTROLAN_TEXT(callOpenLabel, "Appel en cours")
KESTROLAN_TEXT(callWaitingForNetwork, "En attente du réseau")
KESTROLAN_TEXT(withdrawCallTitle, "Retirer l'appel ?")
KESTROLAN_TEXT(withdrawCallText,
    "Cet appel n'a pas encore atteint le serveur. Il sera envoyé dès le retour du réseau, sauf "
    "si vous le retirez.")
KESTROLAN_TEXT(withdrawCall, "Retirer")
KESTROLAN_TEXT(callDropped,
    "L'appel n'a pas pu être envoyé pendant 10 minutes et a été abandonné. Veuillez rappeler.")
KESTROLAN_TEXT(chooseTarget, "Où faut-il livrer ?")
KESTROLAN_TEXT(openCalls, "Appels en cours")
KESTROLAN_TEXT(noOpenCalls, "Aucun appel en cours")
KESTROLAN_TEXT(cancelCall, "Annuler l'appel")
KESTROLAN_TEXT(waitingForForklift, "En attente d'un chariot")
KESTROLAN_TEXT(waitingLoads, "Charges en attente")
KESTROLAN_TEXT(stationDone, "Terminé, renvoyer")
KESTROLAN_TEXT(stationDismiss, "Retirer")
KESTROLAN_TEXT(dismissConfirm, "La charge sera retirée de la liste sans être renvoyée.")
KESTROLAN_TEXT(incomingCalls, "Appels entrants")
KESTROLAN_TEXT(noIncomingCalls, "Aucun appel pour le moment")
KESTROLAN_TEXT(accept, "Accepter")
KESTROLAN_TEXT(currentJob, "Mission en cours")
KESTROLAN_TEXT(arrived, "Je suis arrivé")
KESTROLAN_TEXT(pickedUp, "Enlevé")
KESTROLAN_TEXT(droppedOff, "Déposé")
KESTROLAN_TEXT(release, "Rendre la mission")
KESTROLAN_TEXT(signIn, "Se connecter")
KESTROLAN_TEXT(signOut, "Se déconnecter")
KESTROLAN_TEXT(useEmployeeNo, "Connexion par matricule")
KESTROLAN_TEXT(useCard, "Connexion par carte")
KESTROLAN_TEXT(employeeNo, "Matricule")
KESTROLAN_TEXT(cardNo, "Numéro de carte")
KESTROLAN_TEXT(pin, "Code PIN (si vous en avez un)")
KESTROLAN_TEXT(signInScan, "Scannez votre carte")
KESTROLAN_TEXT(signInScanHint, "Présentez votre carte devant le lecteur.")
KESTROLAN_TEXT(nfcButton, "Lire la carte avec le téléphone")
KESTROLAN_TEXT(nfcPrompt, "Approchez la carte du haut du dos du téléphone.")
KESTROLAN_TEXT(nfcDone, "Carte lue")
KESTROLAN_TEXT(nfcFailed, "Impossible de lire la carte. Réessayez.")
KESTROLAN_TEXT(nfcUnsupported,
    "Le téléphone ne peut pas lire cette carte. Saisissez le numéro de carte ou utilisez un "
    "lecteur.")
KESTROLAN_TEXT(boardNewCall, "Nouvel appel")
KESTROLAN_TEXT(boardMute, "Couper le son")
KESTROLAN_TEXT(boardUnmute, "Activer le son")
KESTROLAN_TEXT(boardLayout, "Disposition")
KESTROLAN_TEXT(boardWaiting, "En attente")
KESTROLAN_TEXT(boardCompletedToday, "Terminés aujourd'hui")
KESTROLAN_TEXT(boardAvgAccept, "Délai moyen d'acceptation")
KESTROLAN_TEXT(boardStatusPending, "En attente")
KESTROLAN_TEXT(boardStatusAccepted, "En route")
KESTROLAN_TEXT(boardStatusArrived, "Charge enlevée")
KESTROLAN_TEXT(offline, "Hors ligne — reconnexion en cours")
KESTROLAN_TEXT(errGeneric, "Une erreur s'est produite. Veuillez réessayer.")
KESTROLAN_TEXT(errBOARD_LIMIT_REACHED,
    "Ce site a déjà 3 tableaux. Supprimez-en d'abord un dans le panneau d'administration.")
KESTROLAN_TEXT(errCALL_ALREADY_TAKEN, "Un autre chariot a pris cet appel.")
KESTROLAN_TEXT(errCONNECT_INVALID, "Code du site ou mot de passe incorrect.")
KESTROLAN_TEXT(errDEVICE_PASSWORD_INVALID, "Mot de passe incorrect.")
KESTROLAN_TEXT(errDUPLICATE_OPEN_CALL, "Un appel de ce type est déjà en cours.")
KESTROLAN_TEXT(errFORKLIFT_BUSY, "Terminez d'abord la mission en cours.")
KESTROLAN_TEXT(errNOT_AT_STATION, "Cette charge n'attend plus ici.")
KESTROLAN_TEXT(errOPERATOR_INVALID, "Carte ou matricule non reconnu.")
KESTROLAN_TEXT(errOPERATOR_NOT_ALLOWED, "Vous n'êtes pas autorisé sur cet appareil.")
KESTROLAN_TEXT(errOPERATOR_REQUIRED, "Connectez-vous d'abord.")
KESTROLAN_TEXT(errTARGET_INVALID, "L'élément choisi n'existe plus. Actualisez la liste.")
KESTROLAN_TEXT(errTARGET_REQUIRED, "Choisissez une destination.")
KESTROLAN_TEXT(errTOO_MANY_REQUESTS, "Trop de tentatives. Patientez quelques minutes.")
KESTROLAN_TEXT(errUNAUTHORIZED, "Cet appareil a été déconnecté.")
KESTROLAN_TEXT(errVALIDATION_FAILED, "Vérifiez les informations saisies.")
KESTROLAN_TEXT(exitApp, "Quitter")
KESTROLAN_TEXT(exitAppTitle, "Fermer Kestrolan ?")
KESTROLAN_TEXT(
    exitAppText, "Tant que l'application est fermée, cet appareil ne reçoit aucun appel.")
KESTROLAN_TEXT(about, "À propos")
KESTROLAN_TEXT(aboutTagline, "Système d'appel de chariots")
KESTROLAN_TEXT(aboutVersion, "Version")
KESTROLAN_TEXT(aboutServer, "Serveur")
KESTROLAN_TEXT(aboutWebsite, "Site web")
KESTROLAN_TEXT(aboutEmail, "E-mail")
KESTROLAN_TEXT(emailCopied, "Adresse e-mail copiée")
KESTROLAN_TEXT(aboutLicenses, "Licences open source")
KESTROLAN_TEXT(diagnostics, "Diagnostic")
KESTROLAN_TEXT(diagBuild, "Compilation")
KESTROLAN_TEXT(diagKind, "Type d'appareil")
KESTROLAN_TEXT(diagNotSetUp, "Non configuré")
KESTROLAN_TEXT(diagDeviceId, "ID de l'appareil")
KESTROLAN_TEXT(diagServerSource, "Adresse depuis")
KESTROLAN_TEXT(diagSourceSaved, "Réglage enregistré")
KESTROLAN_TEXT(diagSourceDefault, "Valeur par défaut")
KESTROLAN_TEXT(diagApi, "API de l'appareil")
KESTROLAN_TEXT(diagApiAnswers, "Répond")
KESTROLAN_TEXT(diagApiSilent, "Pas de réponse")
KESTROLAN_TEXT(diagNotAskedYet, "Pas encore interrogée")
KESTROLAN_TEXT(diagLastAnswer, "Dernière réponse")
KESTROLAN_TEXT(diagChannel, "Canal en direct")
KESTROLAN_TEXT(diagChannelUp, "Connecté")
KESTROLAN_TEXT(diagChannelDown, "Non connecté")
KESTROLAN_TEXT(diagChannelSince, "Depuis")
KESTROLAN_TEXT(diagLastList, "Dernière mise à jour")
KESTROLAN_TEXT(diagLogFolder, "Dossier des journaux")
KESTROLAN_TEXT(diagNoLog, "Non écrit")
KESTROLAN_TEXT(diagWarnings, "Derniers avertissements")
KESTROLAN_TEXT(diagNoWarnings, "Aucun avertissement")
KESTROLAN_TEXT(diagNever, "Jamais")
KESTROLAN_TEXT(boardLate, "En retard")

#undef KESTROLAN_TEXT

QString AppLocalizationsFr::serverLabel(const QString& server) const
{
    // "Serveur : " carries the space before the colon that French punctuation uses; the server
    // string follows unchanged, and an empty one leaves just the prefix.
    return QStringLiteral("Serveur : ") + server;
}

QString AppLocalizationsFr::forkliftArriving(const QString& forklift) const
{
    // The forklift name leads the sentence, so forkliftArriving("F2") gives "F2 est en route".
    return forklift + QStringLiteral(" est en route");
}

QString AppLocalizationsFr::loadPickedUp(const QString& forklift) const
{
    // The forklift name is inserted as given before a fixed verb phrase: loadPickedUp("F2") gives
    // "F2 l'a enlevé".
    return forklift + QStringLiteral(" l'a enlevé");
}

QString AppLocalizationsFr::fromLocation(const QString& location) const
{
    // "De " takes the bare name and no elision to d' is applied, so fromLocation("Atelier") gives
    // "De Atelier".
    return QStringLiteral("De ") + location;
}

QString AppLocalizationsFr::waitingAt(const QString& location) const
{
    // Likewise "à" is never merged with an article, since the name is appended unchanged:
    // waitingAt("Quai 2") gives "En attente à Quai 2".
    return QStringLiteral("En attente à ") + location;
}

QString AppLocalizationsFr::sendingBackTo(const QString& location) const
{
    // sendingBackTo uses "Retourne à" and returningFrom "Revient de"; the prepositions carry the
    // direction, so exchanging them would show the trip the wrong way round.
    return QStringLiteral("Retourne à ") + location;
}

QString AppLocalizationsFr::returningFrom(const QString& location) const
{
    return QStringLiteral("Revient de ") + location;
}

QString AppLocalizationsFr::minutesAgo(int minutes) const
{
    // "il y a" goes before the number, which is why this text is a method: minutesAgo(12) gives
    // "il y a 12 min", with the digits printed by QString::number without grouping.
    return QStringLiteral("il y a ") + QString::number(minutes) + QStringLiteral(" min");
}

QString AppLocalizationsFr::pickupAt(const QString& location) const
{
    // pickupAt and deliverTo both keep the space before the colon inside the text, so the caller
    // passes just the place name.
    return QStringLiteral("Enlever : ") + location;
}

QString AppLocalizationsFr::deliverTo(const QString& location) const
{
    return QStringLiteral("Livrer à : ") + location;
}

QString AppLocalizationsFr::callsWaiting(int count) const
{
    // Branches on the exact count: 0 has its own sentence, 1 the singular, and every other value,
    // negatives included, the plural.
    if (count == 0)
        return QStringLiteral("Aucun autre appel en attente");
    if (count == 1)
        return QStringLiteral("1 appel en attente");
    // arg() replaces %1 with the decimal count, so 4 gives "4 appels en attente"; without the
    // placeholder the count would not appear.
    return QStringLiteral("%1 appels en attente").arg(count);
}

QString AppLocalizationsFr::boardSeconds(int seconds) const
{
    // The unit abbreviations are the same as in English and Spanish; boardSeconds(42) gives "42
    // s".
    return QString::number(seconds) + QStringLiteral(" s");
}

QString AppLocalizationsFr::boardDuration(int minutes, int seconds) const
{
    // The two values are printed without padding or carrying, so boardDuration(3, 9) gives "3 min
    // 9 s" and seconds above 59 appear as given.
    return QString::number(minutes) + QStringLiteral(" min ") + QString::number(seconds)
        + QStringLiteral(" s");
}

QString AppLocalizationsFr::boardMinutes(int minutes) const
{
    // boardMinutes(20) gives "20 min".
    return QString::number(minutes) + QStringLiteral(" min");
}

QString AppLocalizationsFr::boardHours(int hours, int minutes) const
{
    // boardHours(1, 5) gives "1 h 5 min"; the minute part is not zero-padded.
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(minutes)
        + QStringLiteral(" min");
}

QString AppLocalizationsFr::boardOfflineSince(const QString& time) const
{
    // The time is appended exactly as the caller formatted it, e.g. "Hors ligne depuis 14:05".
    return QStringLiteral("Hors ligne depuis ") + time;
}

QString AppLocalizationsFr::boardMore(int count) const
{
    // boardMore(5) gives "+5 autres"; the same plural word follows any count, and the count itself
    // is not checked.
    return QStringLiteral("+%1 autres").arg(count);
}

} // namespace kestrolan
