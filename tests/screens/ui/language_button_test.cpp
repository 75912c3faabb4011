/*
 * Tests the language button's menu against an AppLocale backed by in-memory or failing
 * preferences. The helpers find the menu by object name and list the checked entries, so each test
 * can compare the marks with the locale's choice after building, after set or after triggering an
 * entry. Other tests cover menu order and names, touch sizes, storing the choice and
 * retranslation.
 */
#include "errors/errors.h"
#include "l10n/app_locale.h"
#include "l10n/language_switch.h"
#include "test_runner.h"
#include "ui/language_button.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace kestrolan;

namespace {

// Reads fine, but every write fails.
class ReadOnlyPreferences final : public Preferences {
public:
    // Reads find nothing, so the locale starts without a stored choice.
    std::optional<QString> text(const QString&) const override { return std::nullopt; }
    std::optional<bool> flag(const QString&) const override { return std::nullopt; }
    void setText(const QString&, const QString&) override { fail(); }
    void setFlag(const QString&, bool) override { fail(); }
    void remove(const QString&) override { fail(); }

private:
    // Every write throws StoreError.
    [[noreturn]] static void fail() { throw StoreError(QStringLiteral("read-only")); }
};

QMenu* menuOf(const LanguageButton& button)
{
    return button.findChild<QMenu*>("languageMenu");
}

QAction* entry(const LanguageButton& button, const QString& name)
{
    return menuOf(button)->findChild<QAction*>(name);
}

// Object names of the checked entries in menu order; separators are never checked.
QStringList checked(const LanguageButton& button)
{
    QStringList names;
    for (QAction* action : menuOf(button)->actions()) {
        if (action->isChecked())
            names.append(action->objectName());
    }
    return names;
}

} // namespace

class LanguageButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale("en")); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void menuListsPhoneLanguageThenEveryLanguageByItsOwnName()
    {
        // Set before the button is built, so its own texts come out German while each language
        // entry keeps its own name.
        QLocale::setDefault(QLocale("de"));
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        LanguageButton button(locale);
        QCOMPARE(button.objectName(), QStringLiteral("languageButton"));
        QCOMPARE(button.toolTip(), QStringLiteral("Sprache"));
        QStringList texts;
        QStringList names;
        for (QAction* action : menuOf(button)->actions()) {
            texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
            names.append(action->objectName());
        }
        QCOMPARE(texts,
            (QStringList { "Sprache des Telefons", "---", "Türkçe", "English", "Deutsch",
                "Français", "Español" }));
        QCOMPARE(names[0], QStringLiteral("languageSystem"));
        // mid(2) skips the system entry and the separator.
        QCOMPARE(names.mid(2),
            (QStringList {
                "language_tr", "language_en", "language_de", "language_fr", "language_es" }));
    }

    void touchTargetsAreAtLeast48()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        LanguageButton button(locale);
        button.show();
        QVERIFY(button.width() >= 48 && button.height() >= 48);
        QMenu* menu = menuOf(button);
        // Lays the menu out so actionGeometry reports real heights without opening it.
        menu->adjustSize();
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                QVERIFY2(menu->actionGeometry(action).height() >= 48, qPrintable(action->text()));
        }
    }

    // The marks show the choice, also when it was made elsewhere, never the language in effect.
    void checksFollowTheChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("choice");
        QTest::addColumn<QString>("checked");
        QTest::newRow("none") << std::optional<QString>() << QStringLiteral("languageSystem");
        QTest::newRow("tr") << std::optional<QString>("tr") << QStringLiteral("language_tr");
        QTest::newRow("es") << std::optional<QString>("es") << QStringLiteral("language_es");
    }

    void checksFollowTheChoice()
    {
        QFETCH(std::optional<QString>, choice);
        QFETCH(QString, checked);
        MemoryPreferences preferences;
        // A stored French choice, loaded before the button exists, must already be checked; set
        // then moves the mark, and no choice marks the system entry.
        preferences.setText("locale", "fr");
        AppLocale locale(preferences);
        locale.load();
        LanguageButton button(locale);
        QCOMPARE(::checked(button), QStringList { "language_fr" });
        locale.set(choice);
        QCOMPARE(::checked(button), QStringList { checked });
    }

    void choosingAnEntrySetsAndStoresTheChoice()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        LanguageButton button(locale);

        entry(button, "language_de")->trigger();
        QCOMPARE(locale.current(), QStringLiteral("de"));
        QCOMPARE(preferences.text("locale"), QStringLiteral("de"));
        QCOMPARE(checked(button), QStringList { "language_de" });

        // Triggering the checked entry again leaves it checked rather than toggling it off.
        entry(button, "language_de")->trigger();
        QCOMPARE(checked(button), QStringList { "language_de" });

        // The system entry clears the choice and removes the stored key.
        entry(button, "languageSystem")->trigger();
        QCOMPARE(locale.current(), std::nullopt);
        QVERIFY(!preferences.values.contains("locale"));
        QCOMPARE(checked(button), QStringList { "languageSystem" });
    }

    void aFailingStoreStillSwitches()
    {
        ReadOnlyPreferences preferences;
        AppLocale locale(preferences);
        LanguageButton button(locale);
        // Every write throws, yet the choice still takes effect and is checked.
        entry(button, "language_tr")->trigger();
        QCOMPARE(locale.current(), QStringLiteral("tr"));
        QCOMPARE(checked(button), QStringList { "language_tr" });
    }

    void choosingALanguageRetranslatesTheButtonAtOnce()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        LanguageSwitch languageSwitch(locale, { "en-US" });
        LanguageButton button(locale);
        button.show();
        QCOMPARE(button.toolTip(), QStringLiteral("Language"));

        entry(button, "language_tr")->trigger();
        // QTRY_ waits for the retranslation; language names keep their own spelling, as Deutsch
        // shows.
        QTRY_COMPARE(button.toolTip(), QStringLiteral("Dil"));
        QCOMPARE(entry(button, "languageSystem")->text(), QStringLiteral("Telefonun dili"));
        QCOMPARE(entry(button, "language_de")->text(), QStringLiteral("Deutsch"));

        entry(button, "languageSystem")->trigger();
        // The system entry brings back the English texts.
        QTRY_COMPARE(button.toolTip(), QStringLiteral("Language"));
        QCOMPARE(entry(button, "languageSystem")->text(), QStringLiteral("Phone language"));
    }
};

KESTROLAN_TEST_MAIN(LanguageButtonTest)
#include "language_button_test.moc"
