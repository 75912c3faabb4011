/*
 * Tests how the app picks a catalogue and a language. lookupAppLocalizations takes a QLocale and
 * is expected to match on the language alone. For any other language it throws
 * UnsupportedLanguageError, whose text ends with the locale's name. resolveLanguage chooses a code
 * from an optional stored choice and the system's preferred languages, and texts() follows the
 * default QLocale, which cleanup puts back to C after each row.
 */
#include "l10n/app_localizations.h"
#include "test_runner.h"

#include <QTest>

#include <optional>

using namespace kestrolan;

class L10nResolutionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // A catalogue is told apart by its own word for "language".
    void lookupCountsOnlyTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Sprache");
        QTest::newRow("Swiss German") << QStringLiteral("de_CH") << QStringLiteral("Sprache");
        QTest::newRow("US English") << QStringLiteral("en_US") << QStringLiteral("Language");
        // A hyphenated tag resolves like the underscore form, and the region is ignored either
        // way.
        QTest::newRow("British English") << QStringLiteral("en-GB") << QStringLiteral("Language");
        QTest::newRow("Mexican Spanish") << QStringLiteral("es_MX") << QStringLiteral("Idioma");
        QTest::newRow("Canadian French") << QStringLiteral("fr_CA") << QStringLiteral("Langue");
        QTest::newRow("Turkish") << QStringLiteral("tr_TR") << QStringLiteral("Dil");
    }

    void lookupCountsOnlyTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QCOMPARE(lookupAppLocalizations(QLocale(locale)).language(), language);
    }

    void lookupOfAnotherLanguageFailsNamingTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("Brazilian Portuguese") << QLocale("pt_BR") << QStringLiteral("pt_BR");
        // The expected suffix is the locale's name, which leaves out the script: zh_TW, not
        // zh_Hant_TW.
        QTest::newRow("Traditional Chinese") << QLocale("zh_Hant_TW") << QStringLiteral("zh_TW");
        // The C locale counts as unsupported here, unlike in texts(), which treats it as English.
        QTest::newRow("C") << QLocale::c() << QStringLiteral("C");
    }

    void lookupOfAnotherLanguageFailsNamingTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        // A return without an exception fails the row, and an exception of any other type is not
        // caught here.
        try {
            lookupAppLocalizations(locale);
            QFAIL("no failure");
        } catch (const UnsupportedLanguageError& error) {
            QVERIFY2(error.text().endsWith(name), qPrintable(error.text()));
        }
    }

    void resolution_data()
    {
        QTest::addColumn<std::optional<QString>>("choice");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language");
        // An empty choice means the system list decides.
        const std::optional<QString> none;
        // When nothing in the system list is supported, the result is German, not English.
        QTest::newRow("Portuguese only: German, not English")
            << none << QStringList { "pt" } << QStringLiteral("de");
        QTest::newRow("Portuguese, then US English")
            << none << QStringList { "pt", "en-US" } << QStringLiteral("en");
        QTest::newRow("Swiss German") << none << QStringList { "de-CH" } << QStringLiteral("de");
        QTest::newRow("British English") << none << QStringList { "en-GB" } << QStringLiteral("en");
        QTest::newRow("Canadian French") << none << QStringList { "fr-CA" } << QStringLiteral("fr");
        QTest::newRow("first supported one in order")
            << none << QStringList { "pt-BR", "tr-TR", "en-US" } << QStringLiteral("tr");
        // Underscore separators and upper case are both accepted, as the next row shows too.
        QTest::newRow("POSIX names") << none << QStringList { "es_MX" } << QStringLiteral("es");
        QTest::newRow("upper-case tag") << none << QStringList { "EN-US" } << QStringLiteral("en");
        // Codes match as whole language subtags, so "den" and "e" count as neither "de" nor "en".
        // Nothing matches, and the German fallback applies.
        QTest::newRow("a code that only starts like one")
            << none << QStringList { "den", "e" } << QStringLiteral("de");
        QTest::newRow("no system languages") << none << QStringList {} << QStringLiteral("de");
        QTest::newRow("stored Turkish on an English system")
            << std::optional<QString>("tr") << QStringList { "en-US" } << QStringLiteral("tr");
        QTest::newRow("stored choice wins over the fallback")
            << std::optional<QString>("es") << QStringList { "pt" } << QStringLiteral("es");
        // An unsupported stored code is passed over, as if no choice were stored.
        QTest::newRow("stored unknown code follows the system")
            << std::optional<QString>("pt") << QStringList { "fr-FR" } << QStringLiteral("fr");
    }

    void resolution()
    {
        QFETCH(std::optional<QString>, choice);
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        QCOMPARE(resolveLanguage(choice, system), language);
    }

    void textsFollowTheDefaultLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << QLocale("fr") << QStringLiteral("Langue");
        QTest::newRow("Swiss German") << QLocale("de_CH") << QStringLiteral("Sprache");
        QTest::newRow("Turkish") << QLocale("tr") << QStringLiteral("Dil");
        QTest::newRow("Portuguese falls back to German")
            << QLocale("pt_BR") << QStringLiteral("Sprache");
        QTest::newRow("C counts as English") << QLocale::c() << QStringLiteral("Language");
    }

    void textsFollowTheDefaultLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QLocale::setDefault(locale);
        // texts() reads the default locale at each call, so setting it just before the call is
        // enough.
        QCOMPARE(texts().language(), language);
    }
};

KESTROLAN_TEST_MAIN(L10nResolutionTest)
#include "l10n_resolution_test.moc"
