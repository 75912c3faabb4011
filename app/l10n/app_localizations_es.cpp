/*
 * Supplies the Spanish wording of the app's texts as const member functions of AppLocalizationsEs.
 * It is built the same way as the English catalogue: a local macro turns each key and text into a
 * method returning a QStringLiteral, and texts that embed a value are written by hand after the
 * table. Keys appear in the same order as in the English and French files, so the three can be
 * compared line by line. Accented letters, ñ and the inverted question mark sit directly in the
 * literals, so the compiler must read the file as UTF-8 for them to reach the QString intact.
 */
#include "l10n/app_localizations_es.h"

namespace kestrolan {

// One line per key, so that the catalogue reads as a table and compares easily with the
// other languages.
#define KESTROLAN_TEXT(key, text)                                                                  \
    QString AppLocalizationsEs::key() const                                                        \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }

// Each entry defines AppLocalizationsEs::key, so a key spelled differently from its declaration in
// the class fails to compile. The imperatives use the formal usted form (Introduzca, Elija,
// Espere, Inicie), and new texts should keep that register. Texts split across lines are adjacent
// literals that the compiler joins before QStringLiteral builds the string, so the break can fall
// anywhere inside a sentence.
KESTROLAN_TEXT(appTitle, "Kestrolan")
KESTROLAN_TEXT(cancel, "Cancelar")
KESTROLAN_TEXT(confirm, "Confirmar")
KESTROLAN_TEXT(save, "Guardar")
KESTROLAN_TEXT(next, "Continuar")
KESTROLAN_TEXT(open, "Abrir")
KESTROLAN_TEXT(search, "Buscar")
KESTROLAN_TEXT(settings, "Ajustes")
KESTROLAN_TEXT(settingsPassword, "Introduzca la contraseña del dispositivo para abrir los ajustes.")
KESTROLAN_TEXT(settingsSaved, "Ajustes guardados")
KESTROLAN_TEXT(language, "Idioma")
KESTROLAN_TEXT(languageSystem, "Idioma del teléfono")
KESTROLAN_TEXT(connectTitle, "Conectar con su instalación")
KESTROLAN_TEXT(connectHint,
    "Introduzca el código de instalación y la contraseña del dispositivo que aparecen en la página "
    "Dispositivos del panel de administración.")
KESTROLAN_TEXT(facilityCode, "Código de instalación")
KESTROLAN_TEXT(devicePassword, "Contraseña del dispositivo")
KESTROLAN_TEXT(setupTitle, "¿Dónde se usará este dispositivo?")
KESTROLAN_TEXT(roleLocation, "Puesto")
KESTROLAN_TEXT(roleLocationHint, "Llama a una carretilla a este punto.")
KESTROLAN_TEXT(roleForklift, "Carretilla")
KESTROLAN_TEXT(roleForkliftHint, "Recibe las llamadas para esta carretilla.")
KESTROLAN_TEXT(roleBoard, "Tablero")
KESTROLAN_TEXT(roleBoardHint,
    "Pantalla solo de consulta para toda la instalación (por ejemplo, un televisor): plano en "
    "directo, llamadas abiertas, alertas. No puede crear llamadas.")
KESTROLAN_TEXT(stationTag, "Estación")
KESTROLAN_TEXT(noChoices,
    "Aún no hay nada configurado en esta instalación. Añádalo primero en el panel de "
    "administración.")
KESTROLAN_TEXT(deviceName, "Nombre del dispositivo")
KESTROLAN_TEXT(textSize, "Tamaño del texto")
KESTROLAN_TEXT(textSizeStandard, "Estándar")
KESTROLAN_TEXT(textSizeLarge, "Grande")
KESTROLAN_TEXT(textSizeLargest, "Muy grande")
KESTROLAN_TEXT(startUsing, "Empezar")
KESTROLAN_TEXT(disconnect, "Desconectar dispositivo")
KESTROLAN_TEXT(disconnectConfirm,
    "Este dispositivo se desconectará de la instalación. Para volver a usarlo necesitará el código "
    "de instalación y la contraseña.")
KESTROLAN_TEXT(serverTitle, "Dirección del servidor")
KESTROLAN_TEXT(serverHint,
    "Para una instalación local, introduzca la dirección que le ha dado su departamento de TI.")
KESTROLAN_TEXT(serverCloudHint, "Déjelo vacío para la nube de Kestrolan.")
KESTROLAN_TEXT(serverAddress, "Dirección")
KESTROLAN_TEXT(serverReset, "Usar la predeterminada")
KESTROLAN_TEXT(serverInvalid, "Introduzca una dirección válida, p. ej. kestrolan.planta.local")
KESTROLAN_TEXT(serverUnreachable,
    "No se puede conectar con el servidor. Compruebe la dirección, la red y el certificado.")
KESTROLAN_TEXT(serverNotKestrolan, "No se encontró ningún servidor Kestrolan en esta dirección.")
KESTROLAN_TEXT(intro1Title, "Llame con un toque")
KESTROLAN_TEXT(intro1Text,
    "Desde la tableta o el PC de la línea, llame a un carretillero al lugar donde lo necesite con "
    "un solo toque.")
KESTROLAN_TEXT(intro2Title, "Los carretilleros lo saben al instante")
KESTROLAN_TEXT(intro2Text,
    "La llamada llega como notificación al dispositivo de la carretilla. Una vez aceptada, puede "
    "seguir su estado en directo.")
KESTROLAN_TEXT(intro3Title, "Listo en pocos minutos")
KESTROLAN_TEXT(intro3Text,
    "Conecte este dispositivo con el código de instalación y la contraseña del panel de "
    "administración, y configúrelo como puesto o carretilla.")
KESTROLAN_TEXT(introSkip, "Omitir")
KESTROLAN_TEXT(introStart, "Empezar")
KESTROLAN_TEXT(callNow, "Llamar")
KESTROLAN_TEXT(confirmCallTitle, "¿Llamar a una carretilla?")
KESTROLAN_TEXT(callSent, "Llamada enviada")
KESTROLAN_TEXT(callOpenLabel, "Llamada abierta")
KESTROLAN_TEXT(callWaitingForNetwork, "Esperando la red")
KESTROLAN_TEXT(withdrawCallTitle, "¿Retirar la llamada?")
KESTROLAN_TEXT(withdrawCallText,
    "Esta llamada aún no ha llegado al servidor. Se enviará en cuanto vuelva la red, salvo que "
    "la retire.")
KESTROLAN_TEXT(withdrawCall, "Retirar")
KESTROLAN_TEXT(
    callDropped, "La llamada no se pudo enviar en 10 minutos y se descartó. Vuelva a llamar.")
KESTROLAN_TEXT(chooseTarget, "¿Adónde debe ir?")
KESTROLAN_TEXT(openCalls, "Llamadas abiertas")
KESTROLAN_TEXT(noOpenCalls, "No hay llamadas abiertas")
KESTROLAN_TEXT(cancelCall, "Cancelar llamada")
KESTROLAN_TEXT(waitingForForklift, "Esperando una carretilla")
KESTROLAN_TEXT(waitingLoads, "Cargas en espera")
KESTROLAN_TEXT(stationDone, "Listo, devolver")
KESTROLAN_TEXT(stationDismiss, "Quitar")
KESTROLAN_TEXT(dismissConfirm, "La carga se quitará de la lista sin devolverla.")
KESTROLAN_TEXT(incomingCalls, "Llamadas entrantes")
KESTROLAN_TEXT(noIncomingCalls, "Ahora no hay llamadas")
KESTROLAN_TEXT(accept, "Aceptar")
KESTROLAN_TEXT(currentJob, "Trabajo actual")
KESTROLAN_TEXT(arrived, "He llegado")
KESTROLAN_TEXT(pickedUp, "Recogido")
KESTROLAN_TEXT(droppedOff, "Entregado")
KESTROLAN_TEXT(release, "Devolver trabajo")
KESTROLAN_TEXT(signIn, "Iniciar sesión")
KESTROLAN_TEXT(signOut, "Cerrar sesión")
KESTROLAN_TEXT(useEmployeeNo, "Usar número de empleado")
KESTROLAN_TEXT(useCard, "Usar tarjeta")
KESTROLAN_TEXT(employeeNo, "Número de empleado")
KESTROLAN_TEXT(cardNo, "Número de tarjeta")
KESTROLAN_TEXT(pin, "PIN (si tiene uno)")
KESTROLAN_TEXT(signInScan, "Pase su tarjeta")
KESTROLAN_TEXT(signInScanHint, "Acerque la tarjeta al lector.")
KESTROLAN_TEXT(nfcButton, "Leer la tarjeta con el teléfono")
KESTROLAN_TEXT(nfcPrompt, "Acerque la tarjeta a la parte superior trasera del teléfono.")
KESTROLAN_TEXT(nfcDone, "Tarjeta leída")
KESTROLAN_TEXT(nfcFailed, "No se pudo leer la tarjeta. Inténtelo de nuevo.")
KESTROLAN_TEXT(nfcUnsupported,
    "El teléfono no puede leer esta tarjeta. Escriba el número de tarjeta o use un lector.")
KESTROLAN_TEXT(boardNewCall, "Nueva llamada")
KESTROLAN_TEXT(boardMute, "Silenciar")
KESTROLAN_TEXT(boardUnmute, "Activar sonido")
KESTROLAN_TEXT(boardLayout, "Vista")
KESTROLAN_TEXT(boardWaiting, "En espera")
KESTROLAN_TEXT(boardCompletedToday, "Completadas hoy")
KESTROLAN_TEXT(boardAvgAccept, "Tiempo medio de aceptación")
KESTROLAN_TEXT(boardStatusPending, "En espera")
KESTROLAN_TEXT(boardStatusAccepted, "En camino")
KESTROLAN_TEXT(boardStatusArrived, "Carga recogida")
KESTROLAN_TEXT(offline, "Sin conexión — reconectando")
KESTROLAN_TEXT(errGeneric, "Algo salió mal. Inténtelo de nuevo.")
KESTROLAN_TEXT(errBOARD_LIMIT_REACHED,
    "Esta instalación ya tiene 3 tableros. Quite uno primero en el panel de administración.")
KESTROLAN_TEXT(errCALL_ALREADY_TAKEN, "Otra carretilla ya tomó esta llamada.")
KESTROLAN_TEXT(errCONNECT_INVALID, "El código de instalación o la contraseña no son correctos.")
KESTROLAN_TEXT(errDEVICE_PASSWORD_INVALID, "Contraseña incorrecta.")
KESTROLAN_TEXT(errDUPLICATE_OPEN_CALL, "Ya hay una llamada abierta de este tipo.")
KESTROLAN_TEXT(errFORKLIFT_BUSY, "Termine primero el trabajo actual.")
KESTROLAN_TEXT(errNOT_AT_STATION, "Esta carga ya no está esperando aquí.")
KESTROLAN_TEXT(errOPERATOR_INVALID, "Tarjeta o número de empleado no reconocido.")
KESTROLAN_TEXT(errOPERATOR_NOT_ALLOWED, "No tiene permiso para usar este dispositivo.")
KESTROLAN_TEXT(errOPERATOR_REQUIRED, "Inicie sesión primero.")
KESTROLAN_TEXT(errTARGET_INVALID, "El elemento elegido ya no existe. Actualice la lista.")
KESTROLAN_TEXT(errTARGET_REQUIRED, "Elija un destino.")
KESTROLAN_TEXT(errTOO_MANY_REQUESTS, "Demasiados intentos. Espere unos minutos.")
KESTROLAN_TEXT(errUNAUTHORIZED, "Este dispositivo se ha desconectado.")
KESTROLAN_TEXT(errVALIDATION_FAILED, "Revise los datos introducidos.")
KESTROLAN_TEXT(exitApp, "Salir")
KESTROLAN_TEXT(exitAppTitle, "¿Cerrar Kestrolan?")
KESTROLAN_TEXT(
    exitAppText, "Mientras la aplicación esté cerrada, este dispositivo no recibe llamadas.")
KESTROLAN_TEXT(about, "Acerca de")
KESTROLAN_TEXT(aboutTagline, "Sistema de llamada de carretillas")
KESTROLAN_TEXT(aboutVersion, "Versión")
KESTROLAN_TEXT(aboutServer, "Servidor")
KESTROLAN_TEXT(aboutWebsite, "Sitio web")
KESTROLAN_TEXT(aboutEmail, "Correo electrónico")
KESTROLAN_TEXT(emailCopied, "Dirección de correo copiada")
KESTROLAN_TEXT(aboutLicenses, "Licencias de código abierto")
KESTROLAN_TEXT(diagnostics, "Diagnóstico")
KESTROLAN_TEXT(diagBuild, "Compilación")
KESTROLAN_TEXT(diagKind, "Tipo de dispositivo")
KESTROLAN_TEXT(diagNotSetUp, "Sin configurar")
KESTROLAN_TEXT(diagDeviceId, "ID del dispositivo")
KESTROLAN_TEXT(diagServerSource, "Dirección desde")
KESTROLAN_TEXT(diagSourceSaved, "Ajuste guardado")
KESTROLAN_TEXT(diagSourceDefault, "Valor predeterminado")
KESTROLAN_TEXT(diagApi, "API del dispositivo")
KESTROLAN_TEXT(diagApiAnswers, "Responde")
KESTROLAN_TEXT(diagApiSilent, "Sin respuesta")
KESTROLAN_TEXT(diagNotAskedYet, "Aún no consultada")
KESTROLAN_TEXT(diagLastAnswer, "Última respuesta")
KESTROLAN_TEXT(diagChannel, "Canal en directo")
KESTROLAN_TEXT(diagChannelUp, "Conectado")
KESTROLAN_TEXT(diagChannelDown, "No conectado")
KESTROLAN_TEXT(diagChannelSince, "Desde")
KESTROLAN_TEXT(diagLastList, "Última actualización")
KESTROLAN_TEXT(diagLogFolder, "Carpeta de registros")
KESTROLAN_TEXT(diagNoLog, "No se escribe")
KESTROLAN_TEXT(diagWarnings, "Últimas advertencias")
KESTROLAN_TEXT(diagNoWarnings, "Sin advertencias")
KESTROLAN_TEXT(diagNever, "Nunca")
KESTROLAN_TEXT(boardLate, "Con retraso")

#undef KESTROLAN_TEXT

QString AppLocalizationsEs::serverLabel(const QString& server) const
{
    // "Servidor: " puts the colon directly after the word, unlike the French text, and the server
    // string follows unchanged; an empty one leaves a trailing space.
    return QStringLiteral("Servidor: ") + server;
}

QString AppLocalizationsEs::forkliftArriving(const QString& forklift) const
{
    // The forklift name comes first and the verb after it, so forkliftArriving("F2") gives "F2
    // está en camino".
    return forklift + QStringLiteral(" está en camino");
}

QString AppLocalizationsEs::loadPickedUp(const QString& forklift) const
{
    // The pronoun "lo" plays the part of the English "it"; the forklift name is inserted as given
    // at the start, so loadPickedUp("F2") gives "F2 lo recogió".
    return forklift + QStringLiteral(" lo recogió");
}

QString AppLocalizationsEs::fromLocation(const QString& location) const
{
    // "De " is followed by the bare location name with no article added, so fromLocation("Muelle
    // 2") gives "De Muelle 2".
    return QStringLiteral("De ") + location;
}

QString AppLocalizationsEs::waitingAt(const QString& location) const
{
    // waitingAt("Muelle 2") gives "Esperando en Muelle 2"; the name is not checked, so an empty
    // one leaves only the prefix.
    return QStringLiteral("Esperando en ") + location;
}

QString AppLocalizationsEs::sendingBackTo(const QString& location) const
{
    // sendingBackTo and returningFrom differ only in "a" versus "de" after "Vuelve", so swapping
    // the two prepositions would reverse the direction of travel shown to the user.
    return QStringLiteral("Vuelve a ") + location;
}

QString AppLocalizationsEs::returningFrom(const QString& location) const
{
    return QStringLiteral("Vuelve de ") + location;
}

QString AppLocalizationsEs::minutesAgo(int minutes) const
{
    // Spanish puts "hace" before the number, which is why minutesAgo is a method and not a fixed
    // text: minutesAgo(5) gives "hace 5 min", and QString::number prints plain digits with no
    // grouping.
    return QStringLiteral("hace ") + QString::number(minutes) + QStringLiteral(" min");
}

QString AppLocalizationsEs::pickupAt(const QString& location) const
{
    // pickupAt and deliverTo keep the colon inside the text, and deliverTo adds "en", so callers
    // pass only the place name.
    return QStringLiteral("Recoger: ") + location;
}

QString AppLocalizationsEs::deliverTo(const QString& location) const
{
    return QStringLiteral("Entregar en: ") + location;
}

// Picks the wording by exact count: 0 has its own sentence, 1 takes the singular "llamada", and
// every other value, negatives included, takes the plural form.
QString AppLocalizationsEs::callsWaiting(int count) const
{
    if (count == 0)
        return QStringLiteral("No hay más llamadas en espera");
    if (count == 1)
        return QStringLiteral("1 llamada en espera");
    // arg() puts the decimal count where %1 stands, so 3 gives "3 llamadas en espera"; the
    // placeholder must stay in the text or the number is not shown.
    return QStringLiteral("%1 llamadas en espera").arg(count);
}

QString AppLocalizationsEs::boardSeconds(int seconds) const
{
    // The unit abbreviations match the English file, so the duration texts are identical in both
    // languages; boardSeconds(42) gives "42 s".
    return QString::number(seconds) + QStringLiteral(" s");
}

QString AppLocalizationsEs::boardDuration(int minutes, int seconds) const
{
    // Minutes and seconds are printed as given, without padding or carrying: boardDuration(1, 7)
    // gives "1 min 7 s", and 70 seconds would appear as "70 s" inside the result.
    return QString::number(minutes) + QStringLiteral(" min ") + QString::number(seconds)
        + QStringLiteral(" s");
}

QString AppLocalizationsEs::boardMinutes(int minutes) const
{
    // boardMinutes(45) gives "45 min"; the number is printed as given.
    return QString::number(minutes) + QStringLiteral(" min");
}

QString AppLocalizationsEs::boardHours(int hours, int minutes) const
{
    // boardHours(2, 5) gives "2 h 5 min"; the minute part is not zero-padded and a zero still
    // prints as "0 min".
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(minutes)
        + QStringLiteral(" min");
}

QString AppLocalizationsEs::boardOfflineSince(const QString& time) const
{
    // "desde las" reads correctly before a clock time, as in "Sin conexión desde las 14:05", so
    // the caller should pass a time of day rather than a date or a duration.
    return QStringLiteral("Sin conexión desde las ") + time;
}

QString AppLocalizationsEs::boardMore(int count) const
{
    // boardMore(6) gives "+6 más"; the count is not checked, so 0 yields "+0 más".
    return QStringLiteral("+%1 más").arg(count);
}

} // namespace kestrolan
