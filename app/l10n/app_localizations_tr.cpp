/*
 * Supplies the Turkish catalogue. Each fixed text is a const member that returns a literal. The
 * phrases that take a name, a count or a time are built by hand after the macro table. Most of
 * them append a Turkish phrase after the argument, so the caller's name is never inflected, and
 * 'Hat 2' reads 'Hat 2 noktasından'. Numbers go in through QString::number or arg as plain digits,
 * with no grouping, padding or plural forms.
 */
#include "l10n/app_localizations_tr.h"

namespace kestrolan {

// One line per key, so that the catalogue reads as a table and compares easily with the
// other languages.
#define KESTROLAN_TEXT(key, text)                                                                  \
    QString AppLocalizationsTr::key() const                                                        \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }

// Each row defines AppLocalizationsTr::key() as a const member that returns its literal. The key
// must already be declared as a member, so a misspelt or extra key stops the build instead of
// adding a text. QStringLiteral builds the string data at compile time, so no UTF-8 conversion
// happens at run time. The err-prefixed keys keep the server's upper-case codes as they are, and
// errorText pairs each code with its method in its own table.
KESTROLAN_TEXT(appTitle, "Kestrolan")
KESTROLAN_TEXT(cancel, "İptal")
KESTROLAN_TEXT(confirm, "Onayla")
KESTROLAN_TEXT(save, "Kaydet")
KESTROLAN_TEXT(next, "Devam")
KESTROLAN_TEXT(open, "Aç")
KESTROLAN_TEXT(search, "Ara")
KESTROLAN_TEXT(settings, "Ayarlar")
KESTROLAN_TEXT(settingsPassword, "Ayarları açmak için cihaz şifresini girin.")
KESTROLAN_TEXT(settingsSaved, "Ayarlar kaydedildi")
KESTROLAN_TEXT(language, "Dil")
KESTROLAN_TEXT(languageSystem, "Telefonun dili")
KESTROLAN_TEXT(connectTitle, "Tesisinize bağlanın")
KESTROLAN_TEXT(connectHint,
    "Yönetim panelinin Cihazlar sayfasında gösterilen tesis kodunu ve cihaz şifresini girin.")
KESTROLAN_TEXT(facilityCode, "Tesis kodu")
KESTROLAN_TEXT(devicePassword, "Cihaz şifresi")
KESTROLAN_TEXT(setupTitle, "Bu cihaz nerede kullanılacak?")
KESTROLAN_TEXT(roleLocation, "Çağrı noktası")
KESTROLAN_TEXT(roleLocationHint, "Bu noktaya forklift çağırır.")
KESTROLAN_TEXT(roleForklift, "Forklift")
KESTROLAN_TEXT(roleForkliftHint, "Bu forklift için çağrıları alır.")
KESTROLAN_TEXT(roleBoard, "Pano")
KESTROLAN_TEXT(roleBoardHint,
    "Tüm tesis için yalnızca izleme ekranı (örneğin bir TV): canlı kat planı, açık çağrılar, "
    "uyarılar. Çağrı açamaz.")
KESTROLAN_TEXT(stationTag, "İstasyon")
KESTROLAN_TEXT(
    noChoices, "Bu tesiste henüz hiçbir şey tanımlı değil. Önce yönetim panelinden ekleyin.")
KESTROLAN_TEXT(deviceName, "Cihaz adı")
KESTROLAN_TEXT(textSize, "Yazı boyutu")
KESTROLAN_TEXT(textSizeStandard, "Standart")
KESTROLAN_TEXT(textSizeLarge, "Büyük")
KESTROLAN_TEXT(textSizeLargest, "En büyük")
KESTROLAN_TEXT(startUsing, "Başla")
KESTROLAN_TEXT(disconnect, "Cihazın bağlantısını kes")
KESTROLAN_TEXT(disconnectConfirm,
    "Bu cihazın tesisle bağlantısı kesilecek. Yeniden kullanmak için tesis kodu ve şifre gerekir.")
KESTROLAN_TEXT(serverTitle, "Sunucu adresi")
KESTROLAN_TEXT(serverHint, "Şirket içi kurulum için BT ekibinizin verdiği adresi girin.")
KESTROLAN_TEXT(serverCloudHint, "Kestrolan bulutu için boş bırakın.")
KESTROLAN_TEXT(serverAddress, "Adres")
KESTROLAN_TEXT(serverReset, "Varsayılanı kullan")
KESTROLAN_TEXT(serverInvalid, "Geçerli bir adres girin, örneğin kestrolan.fabrika.local")
KESTROLAN_TEXT(serverUnreachable, "Sunucuya ulaşılamıyor. Adresi, ağı ve sertifikayı kontrol edin.")
KESTROLAN_TEXT(serverNotKestrolan, "Bu adreste bir Kestrolan sunucusu bulunamadı.")
KESTROLAN_TEXT(intro1Title, "Tek dokunuşla çağırın")
KESTROLAN_TEXT(intro1Text,
    "Hattaki tablet veya bilgisayardan, tek dokunuşla bir forklift operatörünü ihtiyacınız olan "
    "yere çağırın.")
KESTROLAN_TEXT(intro2Title, "Operatörler anında haberdar olur")
KESTROLAN_TEXT(intro2Text,
    "Çağrı, forkliftin cihazına bildirim olarak gelir. Kabul edildikten sonra durumunu canlı takip "
    "edersiniz.")
KESTROLAN_TEXT(intro3Title, "Dakikalar içinde kullanıma hazır")
KESTROLAN_TEXT(intro3Text,
    "Bu cihazı yönetim panelindeki tesis kodu ve cihaz şifresiyle bağlayın, ardından çağrı noktası "
    "veya forklift olarak ayarlayın.")
KESTROLAN_TEXT(introSkip, "Atla")
KESTROLAN_TEXT(introStart, "Başla")
KESTROLAN_TEXT(callNow, "Çağır")
KESTROLAN_TEXT(confirmCallTitle, "Forklift çağrılsın mı?")
KESTROLAN_TEXT(callSent, "Çağrı gönderildi")
KESTROLAN_TEXT(callOpenLabel, "Çağrı açık")
KESTROLAN_TEXT(callWaitingForNetwork, "Ağ bekleniyor")
KESTROLAN_TEXT(withdrawCallTitle, "Çağrı geri çekilsin mi?")
KESTROLAN_TEXT(withdrawCallText,
    "Bu çağrı henüz sunucuya ulaşmadı. Geri çekmezseniz ağ geri geldiğinde gönderilir.")
KESTROLAN_TEXT(withdrawCall, "Geri çek")
KESTROLAN_TEXT(
    callDropped, "Çağrı 10 dakika boyunca gönderilemedi ve iptal edildi. Lütfen tekrar çağırın.")
KESTROLAN_TEXT(chooseTarget, "Nereye gidecek?")
KESTROLAN_TEXT(openCalls, "Açık çağrılar")
KESTROLAN_TEXT(noOpenCalls, "Açık çağrı yok")
KESTROLAN_TEXT(cancelCall, "Çağrıyı iptal et")
KESTROLAN_TEXT(waitingForForklift, "Forklift bekleniyor")
KESTROLAN_TEXT(waitingLoads, "Bekleyen yükler")
KESTROLAN_TEXT(stationDone, "Tamam, geri gönder")
KESTROLAN_TEXT(stationDismiss, "Kaldır")
KESTROLAN_TEXT(dismissConfirm, "Yük geri gönderilmeden listeden kaldırılacak.")
KESTROLAN_TEXT(incomingCalls, "Gelen çağrılar")
KESTROLAN_TEXT(noIncomingCalls, "Şu an çağrı yok")
KESTROLAN_TEXT(accept, "Kabul et")
KESTROLAN_TEXT(currentJob, "Mevcut iş")
KESTROLAN_TEXT(arrived, "Geldim")
KESTROLAN_TEXT(pickedUp, "Yük alındı")
KESTROLAN_TEXT(droppedOff, "Teslim edildi")
KESTROLAN_TEXT(release, "Çağrıyı bırak")
KESTROLAN_TEXT(signIn, "Giriş yap")
KESTROLAN_TEXT(signOut, "Çıkış yap")
KESTROLAN_TEXT(useEmployeeNo, "Sicil numarasıyla giriş yap")
KESTROLAN_TEXT(useCard, "Kartla giriş yap")
KESTROLAN_TEXT(employeeNo, "Sicil numarası")
KESTROLAN_TEXT(cardNo, "Kart numarası")
KESTROLAN_TEXT(pin, "PIN (varsa)")
KESTROLAN_TEXT(signInScan, "Kartınızı okutun")
KESTROLAN_TEXT(signInScanHint, "Kartınızı okuyucuya yaklaştırın.")
KESTROLAN_TEXT(nfcButton, "Kartı telefonla okut")
KESTROLAN_TEXT(nfcPrompt, "Kartı telefonun arka yüzünün üst kısmına yaklaştırın.")
KESTROLAN_TEXT(nfcDone, "Kart okundu")
KESTROLAN_TEXT(nfcFailed, "Kart okunamadı. Tekrar deneyin.")
KESTROLAN_TEXT(nfcUnsupported,
    "Bu kart telefonla okunamıyor. Kart numarasını yazın veya bir kart okuyucu kullanın.")
KESTROLAN_TEXT(boardNewCall, "Yeni çağrı")
KESTROLAN_TEXT(boardMute, "Sesi kapat")
KESTROLAN_TEXT(boardUnmute, "Sesi aç")
KESTROLAN_TEXT(boardLayout, "Düzen")
KESTROLAN_TEXT(boardWaiting, "Bekleyen")
KESTROLAN_TEXT(boardCompletedToday, "Bugün tamamlanan")
KESTROLAN_TEXT(boardAvgAccept, "Ort. kabul süresi")
KESTROLAN_TEXT(boardStatusPending, "Bekliyor")
KESTROLAN_TEXT(boardStatusAccepted, "Yolda")
KESTROLAN_TEXT(boardStatusArrived, "Yük alındı")
KESTROLAN_TEXT(offline, "Çevrimdışı — yeniden bağlanıyor")
KESTROLAN_TEXT(errGeneric, "Bir sorun oluştu. Lütfen tekrar deneyin.")
KESTROLAN_TEXT(
    errBOARD_LIMIT_REACHED, "Bu tesiste zaten 3 pano var. Önce yönetim panelinden birini kaldırın.")
KESTROLAN_TEXT(errCALL_ALREADY_TAKEN, "Bu çağrıyı başka bir forklift aldı.")
KESTROLAN_TEXT(errCONNECT_INVALID, "Tesis kodu veya şifre yanlış.")
KESTROLAN_TEXT(errDEVICE_PASSWORD_INVALID, "Şifre yanlış.")
KESTROLAN_TEXT(errDUPLICATE_OPEN_CALL, "Bu türde zaten açık bir çağrı var.")
KESTROLAN_TEXT(errFORKLIFT_BUSY, "Önce mevcut işinizi bitirin.")
KESTROLAN_TEXT(errNOT_AT_STATION, "Bu yük artık burada beklemiyor.")
KESTROLAN_TEXT(errOPERATOR_INVALID, "Kart veya sicil numarası tanınmadı.")
KESTROLAN_TEXT(errOPERATOR_NOT_ALLOWED, "Bu cihazı kullanma yetkiniz yok.")
KESTROLAN_TEXT(errOPERATOR_REQUIRED, "Lütfen önce giriş yapın.")
KESTROLAN_TEXT(errTARGET_INVALID, "Seçilen öğe artık yok. Listeyi yenileyin.")
KESTROLAN_TEXT(errTARGET_REQUIRED, "Bir varış noktası seçin.")
KESTROLAN_TEXT(errTOO_MANY_REQUESTS, "Çok fazla deneme. Birkaç dakika bekleyin.")
KESTROLAN_TEXT(errUNAUTHORIZED, "Bu cihazın bağlantısı kesildi.")
KESTROLAN_TEXT(errVALIDATION_FAILED, "Girdiğiniz bilgileri kontrol edin.")
KESTROLAN_TEXT(exitApp, "Kapat")
KESTROLAN_TEXT(exitAppTitle, "Kestrolan kapatılsın mı?")
KESTROLAN_TEXT(exitAppText, "Uygulama kapalıyken bu cihaz çağrı almaz.")
KESTROLAN_TEXT(about, "Hakkında")
KESTROLAN_TEXT(aboutTagline, "Forklift çağrı sistemi")
KESTROLAN_TEXT(aboutVersion, "Sürüm")
KESTROLAN_TEXT(aboutServer, "Sunucu")
KESTROLAN_TEXT(aboutWebsite, "Web sitesi")
KESTROLAN_TEXT(aboutEmail, "E-posta")
KESTROLAN_TEXT(emailCopied, "E-posta adresi kopyalandı")
KESTROLAN_TEXT(aboutLicenses, "Açık kaynak lisansları")
KESTROLAN_TEXT(diagnostics, "Tanılama")
KESTROLAN_TEXT(diagBuild, "Derleme")
KESTROLAN_TEXT(diagKind, "Cihaz türü")
KESTROLAN_TEXT(diagNotSetUp, "Kurulmadı")
KESTROLAN_TEXT(diagDeviceId, "Cihaz kimliği")
KESTROLAN_TEXT(diagServerSource, "Adres kaynağı")
KESTROLAN_TEXT(diagSourceSaved, "Kayıtlı ayar")
KESTROLAN_TEXT(diagSourceDefault, "Yerleşik varsayılan")
KESTROLAN_TEXT(diagApi, "Cihaz API'si")
KESTROLAN_TEXT(diagApiAnswers, "Yanıt veriyor")
KESTROLAN_TEXT(diagApiSilent, "Yanıt yok")
KESTROLAN_TEXT(diagNotAskedYet, "Henüz sorulmadı")
KESTROLAN_TEXT(diagLastAnswer, "Son yanıt")
KESTROLAN_TEXT(diagChannel, "Canlı kanal")
KESTROLAN_TEXT(diagChannelUp, "Bağlı")
KESTROLAN_TEXT(diagChannelDown, "Bağlı değil")
KESTROLAN_TEXT(diagChannelSince, "Değişim zamanı")
KESTROLAN_TEXT(diagLastList, "Son güncelleme")
KESTROLAN_TEXT(diagLogFolder, "Günlük klasörü")
KESTROLAN_TEXT(diagNoLog, "Yazılmıyor")
KESTROLAN_TEXT(diagWarnings, "Son uyarılar")
KESTROLAN_TEXT(diagNoWarnings, "Uyarı yok")
KESTROLAN_TEXT(diagNever, "Hiç")
KESTROLAN_TEXT(boardLate, "Gecikti")

#undef KESTROLAN_TEXT

QString AppLocalizationsTr::serverLabel(const QString& server) const
{
    // Puts the label in front of the address. An empty address gives 'Sunucu: ' with nothing after
    // the colon.
    return QStringLiteral("Sunucu: ") + server;
}

// The forklift's name comes first and ' yolda' (on the way) follows, so 'F3' gives 'F3 yolda'.
QString AppLocalizationsTr::forkliftArriving(const QString& forklift) const
{
    return forklift + QStringLiteral(" yolda");
}

// Follows the same pattern as forkliftArriving: 'F3' gives 'F3 yükü aldı'. The name goes in as
// given, without trimming, so any surrounding spaces show in the text.
QString AppLocalizationsTr::loadPickedUp(const QString& forklift) const
{
    return forklift + QStringLiteral(" yükü aldı");
}

// The case ending sits on the separate word 'noktasından', not on the name, so any spelling of a
// location stays intact: 'Hat 2' gives 'Hat 2 noktasından'.
QString AppLocalizationsTr::fromLocation(const QString& location) const
{
    return location + QStringLiteral(" noktasından");
}

// Uses the locative form of the same word: 'Hat 2' gives 'Hat 2 noktasında bekliyor'.
QString AppLocalizationsTr::waitingAt(const QString& location) const
{
    return location + QStringLiteral(" noktasında bekliyor");
}

// Uses the dative form: 'Depo' gives 'Depo noktasına geri gönderiliyor'.
QString AppLocalizationsTr::sendingBackTo(const QString& location) const
{
    return location + QStringLiteral(" noktasına geri gönderiliyor");
}

// Uses the ablative form, as fromLocation does, with the verb appended: 'Depo' gives 'Depo
// noktasından geri geliyor'.
QString AppLocalizationsTr::returningFrom(const QString& location) const
{
    return location + QStringLiteral(" noktasından geri geliyor");
}

// The number comes before the unit in plain digits: 5 gives '5 dk önce' and 0 gives '0 dk önce'.
// No singular case is needed, since the noun stays unchanged after a number.
QString AppLocalizationsTr::minutesAgo(int minutes) const
{
    return QString::number(minutes) + QStringLiteral(" dk önce");
}

// The label comes first, then the location: 'Hat 2' gives 'Al: Hat 2'.
QString AppLocalizationsTr::pickupAt(const QString& location) const
{
    return QStringLiteral("Al: ") + location;
}

// Follows the same layout as pickupAt: 'Depo' gives 'Götür: Depo'.
QString AppLocalizationsTr::deliverTo(const QString& location) const
{
    return QStringLiteral("Götür: ") + location;
}

// Chooses one of three shapes by exact comparison, so a negative count falls to the general form,
// for example '-1 çağrı bekliyor'.
QString AppLocalizationsTr::callsWaiting(int count) const
{
    // Zero gets its own sentence, saying no other call is waiting, instead of '0 çağrı bekliyor'.
    if (count == 0)
        return QStringLiteral("Bekleyen başka çağrı yok");
    // One is written out directly and reads the same as the general form would give for 1.
    if (count == 1)
        return QStringLiteral("1 çağrı bekliyor");
    // Any other count fills %1, so 3 gives '3 çağrı bekliyor'. The noun stays singular after a
    // number, so no plural branch exists.
    return QStringLiteral("%1 çağrı bekliyor").arg(count);
}

// Seconds are not capped or converted: 42 gives '42 sn' and 75 gives '75 sn'.
QString AppLocalizationsTr::boardSeconds(int seconds) const
{
    return QString::number(seconds) + QStringLiteral(" sn");
}

// Minutes and seconds appear in that order with no zero padding: (2, 5) gives '2 dk 5 sn' and (0,
// 30) gives '0 dk 30 sn'.
QString AppLocalizationsTr::boardDuration(int minutes, int seconds) const
{
    return QString::number(minutes) + QStringLiteral(" dk ") + QString::number(seconds)
        + QStringLiteral(" sn");
}

// Whole minutes only: 12 gives '12 dk'.
QString AppLocalizationsTr::boardMinutes(int minutes) const
{
    return QString::number(minutes) + QStringLiteral(" dk");
}

// Uses the same unpadded layout as boardDuration: (1, 0) gives '1 sa 0 dk' and (3, 45) gives '3 sa
// 45 dk'.
QString AppLocalizationsTr::boardHours(int hours, int minutes) const
{
    return QString::number(hours) + QStringLiteral(" sa ") + QString::number(minutes)
        + QStringLiteral(" dk");
}

// The time string is used exactly as the caller formatted it, ahead of the phrase: '14:05' gives
// '14:05 itibarıyla çevrimdışı'.
QString AppLocalizationsTr::boardOfflineSince(const QString& time) const
{
    return time + QStringLiteral(" itibarıyla çevrimdışı");
}

// The plus sign is part of the pattern, so 4 gives '+4 tane daha' and 0 still gives '+0 tane
// daha'.
QString AppLocalizationsTr::boardMore(int count) const
{
    return QStringLiteral("+%1 tane daha").arg(count);
}

} // namespace kestrolan
