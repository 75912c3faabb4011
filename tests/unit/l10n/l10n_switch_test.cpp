/*
 * Checks that LanguageSwitch applies the resolved language at once and again whenever the choice
 * changes. It is built on an AppLocale over in-memory preferences and a list of system languages.
 * Screen stands in for an app screen: it counts LanguageChange events and reloads its title from
 * texts(), while its Cancel button shows Qt's own translations. The tests cover startup, switching
 * a screen on display, a choice that resolves to the current language, and the removal of Qt's
 * translations when the switch is destroyed.
 */
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/language_switch.h"
#include "test_runner.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kestrolan;

namespace {

// A screen as every screen is written: it retranslates in changeEvent() and keeps what the user
// typed. The title sits on a child to show that the change reaches the whole tree.
class Screen : public QWidget {
public:
    // The member initialisers create the children before this body runs. Adding them to the layout
    // makes the Screen their parent, so it deletes them.
    Screen()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(title);
        layout->addWidget(input);
        layout->addWidget(buttons);
        title->setObjectName("title");
        input->setObjectName("input");
        buttons->setObjectName("buttons");
        // Sets the title once, in whatever default locale is current at construction.
        retranslate();
    }

    QLineEdit* title = new QLineEdit;
    QLineEdit* input = new QLineEdit;
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    // Counts LanguageChange events for sameLanguageChangesNothing.
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        // Every event still goes on to QWidget, LanguageChange included.
        QWidget::changeEvent(event);
    }

private:
    // Only the title is rewritten, so the text in `input` survives a change.
    void retranslate() { title->setText(texts().language()); }
};

QString cancelText(const Screen& screen)
{
    // The label comes from Qt rather than from texts(), so it shows whether Qt's translations
    // switched too.
    return screen.buttons->button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class L10nSwitchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void appliesTheSystemLanguageAtOnce_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << QStringList { "pt", "en-US" } << QStringLiteral("en")
                                 << QStringLiteral("Language") << QStringLiteral("Cancel");
        QTest::newRow("German") << QStringList { "de-AT" } << QStringLiteral("de")
                                << QStringLiteral("Sprache") << QStringLiteral("Abbrechen");
        QTest::newRow("fallback") << QStringList { "pt" } << QStringLiteral("de")
                                  << QStringLiteral("Sprache") << QStringLiteral("Abbrechen");
    }

    void appliesTheSystemLanguageAtOnce()
    {
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, cancel);
        // With Turkish as the prior default, the screen starts with "Dil", so the expected title
        // can only come from the switch.
        QLocale::setDefault(QLocale("tr"));
        Screen screen;
        screen.show();
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        // Constructing the switch is enough to apply the resolved language.
        LanguageSwitch languageSwitch(locale, system);
        QCOMPARE(languageSwitch.language(), language);
        // Compares the language part alone, so a region in the default locale does not matter.
        QCOMPARE(QLocale().language(), QLocale(language).language());
        // QTRY_COMPARE keeps processing events until the title matches or the timeout ends, since
        // the change may arrive as a posted event.
        QTRY_COMPARE(screen.title->text(), title);
        QCOMPARE(cancelText(screen), cancel);
    }

    // Every change of the choice reaches a screen on display, its own texts and Qt's, without
    // touching what the user typed.
    void choiceSwitchesALiveScreen_data()
    {
        QTest::addColumn<std::optional<QString>>("from");
        QTest::addColumn<std::optional<QString>>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cancel");
        // An empty choice follows the system list, which is "en-US" in this test, so it means
        // English.
        const std::optional<QString> system;
        QTest::newRow("system English to Turkish")
            << system << std::optional<QString>("tr") << QStringLiteral("Dil")
            << QStringLiteral("İptal");
        QTest::newRow("Turkish back to system English")
            << std::optional<QString>("tr") << system << QStringLiteral("Language")
            << QStringLiteral("Cancel");
        QTest::newRow("German to French")
            << std::optional<QString>("de") << std::optional<QString>("fr")
            << QStringLiteral("Langue") << QStringLiteral("Annuler");
        QTest::newRow("Spanish to English")
            << std::optional<QString>("es") << std::optional<QString>("en")
            << QStringLiteral("Language") << QStringLiteral("Cancel");
    }

    void choiceSwitchesALiveScreen()
    {
        QFETCH(std::optional<QString>, from);
        QFETCH(std::optional<QString>, to);
        QFETCH(QString, title);
        QFETCH(QString, cancel);
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        // The starting choice is stored before the switch exists, and the screen is built
        // afterwards in that language.
        locale.set(from);
        LanguageSwitch languageSwitch(locale, { "en-US" });
        Screen screen;
        screen.show();
        screen.input->setText("Dock 3");

        // This is the only change of choice made while the screen is on display.
        locale.set(to);
        QTRY_COMPARE(screen.title->text(), title);
        QCOMPARE(cancelText(screen), cancel);
        QCOMPARE(screen.input->text(), QStringLiteral("Dock 3"));
    }

    // Pinning the language that the system gives already changes nothing on screen.
    void sameLanguageChangesNothing()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        LanguageSwitch languageSwitch(locale, { "de-DE" });
        Screen screen;
        screen.show();
        // "de-DE" already resolves to German, so pinning "de" leaves the language as it is.
        locale.set(QStringLiteral("de"));
        // Delivers any posted events before counting, so a LanguageChange sent by the pin would be
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(screen.changes, 0);
        QCOMPARE(languageSwitch.language(), QStringLiteral("de"));
    }

    void qtTextsReturnToEnglishWhenTheSwitchGoes()
    {
        MemoryPreferences preferences;
        AppLocale locale(preferences);
        auto languageSwitch = std::make_unique<LanguageSwitch>(locale, QStringList { "fr-FR" });
        QCOMPARE(
            QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        // Destroying the switch is expected to remove the Qt translation it installed, after which
        // the lookup returns the source text.
        languageSwitch.reset();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

KESTROLAN_TEST_MAIN(L10nSwitchTest)
#include "l10n_switch_test.moc"
