/*
 * Tests AppLocale, which keeps the chosen language code in Preferences under "locale" and emits
 * changed whenever its current language changes. Only the exact codes from offered are accepted;
 * load ignores anything else without touching what is stored, and an unreadable store leaves the
 * language following the system. set refuses codes that are not offered before anything changes,
 * switches the language even when writing to the store throws, and with nullopt removes the stored
 * key. BrokenPreferences throws StoreError from every call, which lets the tests check how
 * AppLocale behaves when the store fails.
 */
#include "errors/errors.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "test_runner.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrolan;

namespace {

// A store that can neither be read nor written, as with a broken registry hive.
class BrokenPreferences final : public Preferences {
public:
    // Each override calls fail, which never returns, so none of them needs a return value.
    std::optional<QString> text(const QString&) const override { fail(); }
    std::optional<bool> flag(const QString&) const override { fail(); }
    void setText(const QString&, const QString&) override { fail(); }
    void setFlag(const QString&, bool) override { fail(); }
    void remove(const QString&) override { fail(); }

private:
    [[noreturn]] static void fail() { throw StoreError(QStringLiteral("broken")); }
};

} // namespace

class AppLocaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The language menu lists these five codes, with each name written in its own language, in
    // exactly this order.
    void offeredLanguagesInMenuOrder()
    {
        QStringList codes;
        QStringList names;
        for (const AppLocale::Language& language : AppLocale::offered()) {
            codes.append(language.code);
            names.append(language.name);
        }
        QCOMPARE(codes, (QStringList { "tr", "en", "de", "fr", "es" }));
        QCOMPARE(names, (QStringList { "Türkçe", "English", "Deutsch", "Français", "Español" }));
    }

    // Each row gives the stored text and the language load should make current; codes are matched
    // exactly, so "EN", "de-DE", " fr" and an empty string are all rejected.
    void load_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("current");
        const std::optional<QString> none;
        QTest::newRow("nothing stored") << none << none;
        QTest::newRow("tr") << std::optional<QString>("tr") << std::optional<QString>("tr");
        QTest::newRow("es") << std::optional<QString>("es") << std::optional<QString>("es");
        QTest::newRow("empty") << std::optional<QString>("") << none;
        QTest::newRow("pt") << std::optional<QString>("pt") << none;
        QTest::newRow("upper case EN") << std::optional<QString>("EN") << none;
        QTest::newRow("with region") << std::optional<QString>("de-DE") << none;
        QTest::newRow("padded") << std::optional<QString>(" fr") << none;
    }

    // Whatever is stored stays stored: only the user's next choice replaces it.
    void load()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, current);
        MemoryPreferences preferences;
        if (stored)
            preferences.setText("locale", *stored);
        AppLocale locale(preferences);
        QSignalSpy changed(&locale, &AppLocale::changed);
        locale.load();
        QCOMPARE(locale.current(), current);
        // changed is emitted only when load finds an accepted language, never for a rejected or
        // missing one.
        QCOMPARE(changed.count(), current ? 1 : 0);
        QCOMPARE(preferences.text("locale"), stored);
    }

    // A store that throws on reading leaves no language chosen, and load does not pass the
    // StoreError on.
    void loadFromAnUnreadableStoreFollowsTheSystem()
    {
        BrokenPreferences preferences;
        AppLocale locale(preferences);
        locale.load();
        QCOMPARE(locale.current(), std::nullopt);
    }

    void setStoresTheChoiceAndNothingRemovesIt()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        QSignalSpy changed(&locale, &AppLocale::changed);

        locale.set(QStringLiteral("de"));
        QCOMPARE(locale.current(), QStringLiteral("de"));
        QCOMPARE(preferences.text("locale"), QStringLiteral("de"));
        QCOMPARE(changed.count(), 1);

        // Setting the language that is already current emits nothing.
        locale.set(QStringLiteral("de"));
        QCOMPARE(changed.count(), 1);

        // Clearing the choice removes the key instead of storing an empty value, so a restart
        // follows the system again.
        locale.set(std::nullopt);
        QCOMPARE(locale.current(), std::nullopt);
        QVERIFY(!preferences.values.contains("locale"));
        QCOMPARE(changed.count(), 2);

        AppLocale restarted(preferences);
        restarted.load();
        QCOMPARE(restarted.current(), std::nullopt);
    }

    void choiceSurvivesARestart()
    {
        MemoryPreferences preferences;
        // The temporary AppLocale is gone before the restart, so only the stored value carries the
        // choice over.
        AppLocale(preferences).set(QStringLiteral("fr"));
        AppLocale restarted(preferences);
        restarted.load();
        QCOMPARE(restarted.current(), QStringLiteral("fr"));
    }

    // The interface must not wait for, or depend on, the store.
    void setSwitchesEvenWhenTheStoreFails()
    {
        BrokenPreferences preferences;
        AppLocale locale(preferences);
        QSignalSpy changed(&locale, &AppLocale::changed);
        // The StoreError still reaches the caller, yet the switch and its changed signal have
        // already taken place.
        QVERIFY_THROWS_EXCEPTION(StoreError, locale.set(QStringLiteral("tr")));
        QCOMPARE(locale.current(), QStringLiteral("tr"));
        QCOMPARE(changed.count(), 1);
    }

    void setRefusesALanguageNotOffered_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("pt") << QStringLiteral("pt");
        QTest::newRow("EN") << QStringLiteral("EN");
        QTest::newRow("empty") << QString();
    }

    void setRefusesALanguageNotOffered()
    {
        QFETCH(QString, code);
        MemoryPreferences preferences;
        preferences.setText("locale", "es");
        AppLocale locale(preferences);
        locale.load();
        QSignalSpy changed(&locale, &AppLocale::changed);
        // A refused code throws UnsupportedLanguageError and leaves everything as it was: the
        // current language, the stored value and the signal count.
        QVERIFY_THROWS_EXCEPTION(UnsupportedLanguageError, locale.set(code));
        QCOMPARE(locale.current(), QStringLiteral("es"));
        QCOMPARE(preferences.text("locale"), QStringLiteral("es"));
        QCOMPARE(changed.count(), 0);
    }
};

KESTROLAN_TEST_MAIN(AppLocaleTest)
#include "app_locale_test.moc"
