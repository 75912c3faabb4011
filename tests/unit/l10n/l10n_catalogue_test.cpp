/*
 * Checks the translation catalogues for the five supported languages, each fetched by
 * lookupAppLocalizations for a QLocale built from its code. Data functions add one row per
 * language through addRows. Each row pairs a callable that reads one text from a catalogue with
 * the expected string, taken from a five-entry array in the order of `languages`. Fixed texts are
 * reached by name through fixedKeys, a table generated from the key list that declares the
 * catalogue, so the whole-catalogue checks cover every key. cleanup resets the default locale to C
 * after each row, because parameterTexts changes it.
 */
#include "l10n/app_localizations.h"
#include "test_runner.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <array>
#include <functional>
#include <vector>

using namespace kestrolan;

namespace {

// Kept in alphabetical order, because everyKeyHasATextInEveryLanguage compares it with the sorted
// supportedLanguages(). Each Expected array is indexed by position here, so index 0 is German and
// index 4 is Turkish.
const QStringList languages { "de", "en", "es", "fr", "tr" };

using Text = std::function<QString(const AppLocalizations&)>;
using Expected = std::array<const char*, 5>; // in the order of `languages`

// Pairs a key's spelled name with a pointer to the AppLocalizations member function that returns
// its fixed text, so a key can be found by string and called on any catalogue.
struct FixedKey {
    const char* name;
    QString (AppLocalizations::*text)() const;
};

// Built from the same list that declares the catalogue, so no key can be left out here.
const std::vector<FixedKey>& fixedKeys()
{
// Each key in the list becomes a FixedKey holding the stringized key and its member pointer. The
// trailing comma lets the expansions form one initializer list.
#define KESTROLAN_FIXED_KEY(key) FixedKey { #key, &AppLocalizations::key },
    // A static local, so the table is built once on first call and the returned reference stays
    // valid for the rest of the run.
    static const std::vector<FixedKey> keys { KESTROLAN_FIXED_TEXT_KEYS(KESTROLAN_FIXED_KEY) };
#undef KESTROLAN_FIXED_KEY
    return keys;
}

// Searches the table linearly by name. The returned lambda captures only the member pointer, so
// the same callable works on every language's catalogue.
Text fixedText(const char* name)
{
    for (const FixedKey& key : fixedKeys()) {
        if (qstrcmp(key.name, name) == 0)
            return [text = key.text](const AppLocalizations& l) { return (l.*text)(); };
    }
    // A name missing from the table ends the whole test run through qFatal instead of producing a
    // row, so a misspelled key in a data function cannot pass unnoticed.
    qFatal("No key %s", name);
}

// Builds a QLocale from a bare code such as "fr"; the resolution tests show that the lookup goes
// by the language alone.
const AppLocalizations& catalogue(const QString& language)
{
    return lookupAppLocalizations(QLocale(language));
}

void addRows(const char* what, const Text& text, const Expected& expected)
{
    // Adds one row per language, named language first, for example "de minutesAgo(12)". Each row
    // holds the code, the callable and the expected text decoded from UTF-8 so the accented
    // characters survive.
    for (qsizetype i = 0; i < languages.size(); ++i) {
        QTest::addRow("%s %s", qPrintable(languages[i]), what)
            << languages[i] << text << QString::fromUtf8(expected[size_t(i)]);
    }
}

// Shorthand for fixed texts: the row name is the key itself, and the callable comes from
// fixedText.
void addRows(const char* key, const Expected& expected)
{
    addRows(key, fixedText(key), expected);
}

} // namespace

// Registers the std::function type with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(Text)

class L10nCatalogueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row of every test. Restoring the C locale keeps the default set by one row
    // from shaping the numbers of the next row or the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parameterTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        // French keeps a space before the colon here too, although frenchPunctuationIsSpaced
        // checks that rule only in fixed texts.
        addRows("serverLabel(kestrolan.local)",
            [](const AppLocalizations& l) {
                return l.serverLabel(QStringLiteral("kestrolan.local"));
            },
            { "Server: kestrolan.local", "Server: kestrolan.local", "Servidor: kestrolan.local",
                "Serveur : kestrolan.local", "Sunucu: kestrolan.local" });
        addRows("fromLocation(Dock 3)",
            [](const AppLocalizations& l) { return l.fromLocation(QStringLiteral("Dock 3")); },
            { "Von Dock 3", "From Dock 3", "De Dock 3", "De Dock 3", "Dock 3 noktasından" });
        addRows("waitingAt(Dock 3)",
            [](const AppLocalizations& l) { return l.waitingAt(QStringLiteral("Dock 3")); },
            { "Wartet an Dock 3", "Waiting at Dock 3", "Esperando en Dock 3", "En attente à Dock 3",
                "Dock 3 noktasında bekliyor" });
        addRows("sendingBackTo(Dock 3)",
            [](const AppLocalizations& l) { return l.sendingBackTo(QStringLiteral("Dock 3")); },
            { "Geht zurück zu Dock 3", "Going back to Dock 3", "Vuelve a Dock 3",
                "Retourne à Dock 3", "Dock 3 noktasına geri gönderiliyor" });
        addRows("returningFrom(Dock 3)",
            [](const AppLocalizations& l) { return l.returningFrom(QStringLiteral("Dock 3")); },
            { "Kommt zurück von Dock 3", "Coming back from Dock 3", "Vuelve de Dock 3",
                "Revient de Dock 3", "Dock 3 noktasından geri geliyor" });
        addRows("forkliftArriving(FL 7)",
            [](const AppLocalizations& l) { return l.forkliftArriving(QStringLiteral("FL 7")); },
            { "FL 7 ist unterwegs", "FL 7 is on the way", "FL 7 está en camino",
                "FL 7 est en route", "FL 7 yolda" });
        addRows("loadPickedUp(FL 7)",
            [](const AppLocalizations& l) { return l.loadPickedUp(QStringLiteral("FL 7")); },
            { "FL 7 hat aufgenommen", "FL 7 picked it up", "FL 7 lo recogió", "FL 7 l'a enlevé",
                "FL 7 yükü aldı" });
        addRows("minutesAgo(12)", [](const AppLocalizations& l) { return l.minutesAgo(12); },
            { "vor 12 Min.", "12 min ago", "hace 12 min", "il y a 12 min", "12 dk önce" });
        addRows("pickupAt(Dock 3)",
            [](const AppLocalizations& l) { return l.pickupAt(QStringLiteral("Dock 3")); },
            { "Abholen: Dock 3", "Pick up: Dock 3", "Recoger: Dock 3", "Enlever : Dock 3",
                "Al: Dock 3" });
        addRows("deliverTo(Dock 3)",
            [](const AppLocalizations& l) { return l.deliverTo(QStringLiteral("Dock 3")); },
            { "Liefern an: Dock 3", "Deliver to: Dock 3", "Entregar en: Dock 3",
                "Livrer à : Dock 3", "Götür: Dock 3" });
        // Zero has wording of its own rather than "0 calls waiting", and 1 and 3 check the
        // singular and plural forms. Turkish uses the same form for both counts.
        addRows("callsWaiting(0)", [](const AppLocalizations& l) { return l.callsWaiting(0); },
            { "Keine weiteren Rufe offen", "No other calls waiting",
                "No hay más llamadas en espera", "Aucun autre appel en attente",
                "Bekleyen başka çağrı yok" });
        addRows("callsWaiting(1)", [](const AppLocalizations& l) { return l.callsWaiting(1); },
            { "1 Ruf wartet", "1 call waiting", "1 llamada en espera", "1 appel en attente",
                "1 çağrı bekliyor" });
        addRows("callsWaiting(3)", [](const AppLocalizations& l) { return l.callsWaiting(3); },
            { "3 Rufe warten", "3 calls waiting", "3 llamadas en espera", "3 appels en attente",
                "3 çağrı bekliyor" });
        addRows("boardSeconds(42)", [](const AppLocalizations& l) { return l.boardSeconds(42); },
            { "42 s", "42 s", "42 s", "42 s", "42 sn" });
        addRows("boardDuration(5, 7)",
            [](const AppLocalizations& l) { return l.boardDuration(5, 7); },
            { "5 Min. 7 s", "5 min 7 s", "5 min 7 s", "5 min 7 s", "5 dk 7 sn" });
        addRows("boardMinutes(62)", [](const AppLocalizations& l) { return l.boardMinutes(62); },
            { "62 Min.", "62 min", "62 min", "62 min", "62 dk" });
        addRows("boardHours(2, 15)", [](const AppLocalizations& l) { return l.boardHours(2, 15); },
            { "2 Std. 15 Min.", "2 h 15 min", "2 h 15 min", "2 h 15 min", "2 sa 15 dk" });
        addRows("boardOfflineSince(14:31)",
            [](const AppLocalizations& l) { return l.boardOfflineSince(QStringLiteral("14:31")); },
            { "Offline seit 14:31", "Offline since 14:31", "Sin conexión desde las 14:31",
                "Hors ligne depuis 14:31", "14:31 itibarıyla çevrimdışı" });
        addRows("boardMore(12)", [](const AppLocalizations& l) { return l.boardMore(12); },
            { "+12 weitere", "+12 more", "+12 más", "+12 autres", "+12 tane daha" });
        // From here on, zero and large values check that the number is still printed as digits.
        addRows("minutesAgo(0)", [](const AppLocalizations& l) { return l.minutesAgo(0); },
            { "vor 0 Min.", "0 min ago", "hace 0 min", "il y a 0 min", "0 dk önce" });
        addRows("boardSeconds(0)", [](const AppLocalizations& l) { return l.boardSeconds(0); },
            { "0 s", "0 s", "0 s", "0 s", "0 sn" });
        addRows("boardHours(1, 0)", [](const AppLocalizations& l) { return l.boardHours(1, 0); },
            { "1 Std. 0 Min.", "1 h 0 min", "1 h 0 min", "1 h 0 min", "1 sa 0 dk" });
        // Five digits appear with no group separator in any language, German and French included.
        addRows("boardMinutes(12345)",
            [](const AppLocalizations& l) { return l.boardMinutes(12345); },
            { "12345 Min.", "12345 min", "12345 min", "12345 min", "12345 dk" });
        // An empty argument leaves the surrounding words and their space in place, so the Turkish
        // text starts with a space. These texts are not trimmed.
        addRows("waitingAt(empty)",
            [](const AppLocalizations& l) { return l.waitingAt(QString()); },
            { "Wartet an ", "Waiting at ", "Esperando en ", "En attente à ",
                " noktasında bekliyor" });
        addRows("fromLocation(empty)",
            [](const AppLocalizations& l) { return l.fromLocation(QString()); },
            { "Von ", "From ", "De ", "De ", " noktasından" });
    }

    // Each language's own number format (12.345, 12 345) must not leak into the texts, so the
    // default locale is that language while the text is built.
    void parameterTexts()
    {
        QFETCH(QString, language);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        // Set before the catalogue is called and undone by cleanup after the row.
        QLocale::setDefault(QLocale(language));
        QCOMPARE(text(catalogue(language)), expected);
    }

    void fixedTextsOfEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        // These rows find each key by name, so every name must match the generated table or the
        // run stops in fixedText.
        addRows("appTitle", { "Kestrolan", "Kestrolan", "Kestrolan", "Kestrolan", "Kestrolan" });
        addRows("aboutVersion", { "Version", "Version", "Versión", "Version", "Sürüm" });
        addRows("boardWaiting", { "Wartend", "Waiting", "En espera", "En attente", "Bekleyen" });
        addRows(
            "boardStatusPending", { "Wartet", "Waiting", "En espera", "En attente", "Bekliyor" });
        // Turkish keeps the English word here, which is why roleForklift is on the Turkish list in
        // textsAreTranslated_data.
        addRows("roleForklift", { "Stapler", "Forklift", "Carretilla", "Chariot", "Forklift" });
        addRows("startUsing", { "Starten", "Start", "Empezar", "Commencer", "Başla" });
        addRows("introStart", { "Los geht's", "Get started", "Empezar", "Commencer", "Başla" });
        addRows("language", { "Sprache", "Language", "Idioma", "Langue", "Dil" });
        addRows("languageSystem",
            { "Sprache des Telefons", "Phone language", "Idioma del teléfono",
                "Langue du téléphone", "Telefonun dili" });
        addRows("serverCloudHint",
            { "Für die Kestrolan-Cloud leer lassen.", "Leave empty for the Kestrolan cloud.",
                "Déjelo vacío para la nube de Kestrolan.", "Laissez vide pour le cloud Kestrolan.",
                "Kestrolan bulutu için boş bırakın." });
        addRows("serverNotKestrolan",
            { "Unter dieser Adresse wurde kein Kestrolan-Server gefunden.",
                "No Kestrolan server was found at this address.",
                "No se encontró ningún servidor Kestrolan en esta dirección.",
                "Aucun serveur Kestrolan trouvé à cette adresse.",
                "Bu adreste bir Kestrolan sunucusu bulunamadı." });
        addRows("exitAppTitle",
            { "Kestrolan schließen?", "Close Kestrolan?", "¿Cerrar Kestrolan?",
                "Fermer Kestrolan ?", "Kestrolan kapatılsın mı?" });
    }

    void fixedTextsOfEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        // Unlike parameterTexts, this leaves the default locale as cleanup set it, C.
        QCOMPARE(text(catalogue(language)), expected);
    }

    // Only the prefix is fixed per language; the example host after it may be any name that the
    // pattern in the test accepts.
    void serverInvalidEndsWithAnExampleHost_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("de") << QStringLiteral("de")
                            << QStringLiteral("Gültige Adresse eingeben, z. B. ");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringLiteral("Enter a valid address, e.g. ");
        QTest::newRow("es") << QStringLiteral("es")
                            << QStringLiteral("Introduzca una dirección válida, p. ej. ");
        QTest::newRow("fr") << QStringLiteral("fr")
                            << QStringLiteral("Saisissez une adresse valide, par ex. ");
        QTest::newRow("tr") << QStringLiteral("tr")
                            << QStringLiteral("Geçerli bir adres girin, örneğin ");
    }

    void serverInvalidEndsWithAnExampleHost()
    {
        QFETCH(QString, language);
        QFETCH(QString, prefix);
        const QString text = catalogue(language).serverInvalid();
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        // The pattern takes lower-case letters, digits and hyphens in at least two dot-separated
        // labels and is anchored at both ends. "kestrolan.local" matches, but a trailing full
        // stop, a space or a capital letter fails.
        const QRegularExpression hostName(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
        // text.mid(prefix.size()) is everything after the prefix, so the whole remainder must be
        // the host name.
        QVERIFY2(hostName.match(text.mid(prefix.size())).hasMatch(), qPrintable(text));
    }

    // The key list is the one that declares the catalogue, so a new key is checked here without
    // a count to keep up to date: every supported language has a catalogue of its own, and in
    // each every key has a text.
    void everyKeyHasATextInEveryLanguage()
    {
        QStringList supported = supportedLanguages();
        supported.sort();
        // Comparing with the sorted list fails on a supported language missing from `languages`
        // and on an entry here that is not supported.
        QCOMPARE(supported, languages);
        QSet<QString> names;
        for (const FixedKey& key : fixedKeys())
            names.insert(QLatin1String(key.name));
        QVERIFY(!names.isEmpty());
        // Equal sizes mean that no two keys share a name, which the lookup by name in fixedText
        // relies on.
        QCOMPARE(names.size(), qsizetype(fixedKeys().size()));
        // Collecting the catalogue addresses checks that no two languages return the same object.
        QSet<const AppLocalizations*> catalogues;
        for (const QString& language : languages) {
            catalogues.insert(&catalogue(language));
            for (const FixedKey& key : fixedKeys()) {
                // Only fixed texts are checked here; the texts that take parameters are covered
                // row by row in parameterTexts.
                const QString text = (catalogue(language).*key.text)();
                // A text fails if it is empty, has leading or trailing whitespace, or contains a
                // brace. `where` puts the language, the key and the text into the failure message.
                const QString where = language + u' ' + QLatin1String(key.name) + u": " + text;
                QVERIFY2(!text.isEmpty(), qPrintable(where));
                QVERIFY2(text == text.trimmed(), qPrintable(where));
                QVERIFY2(!text.contains(u'{') && !text.contains(u'}'), qPrintable(where));
            }
        }
        QCOMPARE(catalogues.size(), languages.size());
    }

    // A text left in English is almost always a forgotten translation; these few are the
    // same word in both languages.
    void textsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sameAsEnglish");
        // Names are listed in the order of the key table, because the test compares ordered lists.
        QTest::newRow("de") << QStringLiteral("de")
                            << QStringList { "appTitle", "stationTag", "textSizeStandard",
                                   "aboutVersion", "aboutServer", "aboutWebsite" };
        QTest::newRow("es") << QStringLiteral("es") << QStringList { "appTitle" };
        QTest::newRow("fr") << QStringLiteral(
            "fr") << QStringList { "appTitle", "stationTag", "textSizeStandard", "aboutVersion" };
        QTest::newRow("tr") << QStringLiteral("tr") << QStringList { "appTitle", "roleForklift" };
    }

    void textsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, sameAsEnglish);
        QStringList same;
        for (const FixedKey& key : fixedKeys()) {
            // Compares each text with the English catalogue key by key and collects the names of
            // equal texts in table order.
            if ((catalogue(language).*key.text)() == (catalogue("en").*key.text)())
                same.append(QLatin1String(key.name));
        }
        // Changes in both directions fail. A new text left in English adds a name, and a newly
        // translated text removes one, so the expected list must be edited either way.
        QCOMPARE(same, sameAsEnglish);
    }

    void frenchPunctuationIsSpaced()
    {
        // Each ?, :, ! or ; must follow a plain space. One at the very start of a text fails, and
        // so does one after a no-break space, since only u' ' is accepted.
        for (const FixedKey& key : fixedKeys()) {
            const QString text = (catalogue("fr").*key.text)();
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (QStringView(u"?:!;").contains(text[i]))
                    QVERIFY2(i > 0 && text[i - 1] == u' ', qPrintable(text));
            }
        }
    }

    void spanishQuestionsAreOpened()
    {
        for (const FixedKey& key : fixedKeys()) {
            const QString text = (catalogue("es").*key.text)();
            // Only the counts are compared, so each ? needs a ¿ somewhere in the same text, but
            // their order is not checked.
            QCOMPARE(text.count(u'¿'), text.count(u'?'));
        }
    }
};

KESTROLAN_TEST_MAIN(L10nCatalogueTest)
#include "l10n_catalogue_test.moc"
