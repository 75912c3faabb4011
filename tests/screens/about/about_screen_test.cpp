/*
 * Tests the About screen and its licences page inside a small shell: a hidden window whose page
 * stack starts with one page that carries the AboutButton. Clicking that button pushes an
 * AboutScreen onto the stack, and the back buttons pop pages off it again. Each test builds its
 * own Shell, so the temporary folder, preferences and ServerConfig are fresh every time. init sets
 * the default locale to English and cleanup resets it to C, so the texts compare the same way in
 * every run. Widgets are found by object name; a renamed object turns these lookups into null
 * pointers.
 */
#include "platform/preferences.h"
#include "screens/about/about_screen.h"
#include "screens/about/licenses_page.h"
#include "server/server_config.h"
#include "test_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;

namespace {

// The shell's page stack with a screen at the bottom that carries the About button.
struct Shell {
    // Members are built in declaration order, so folder and preferences exist before config, which
    // is given both.
    Shell()
        : config(preferences, folder.path())
    {
        // Reads what the fresh preferences hold, which is nothing, so the address starts as the
        // default server URL.
        config.load();
        // The window counts as shown, so widgets are visible and layouts run, but nothing appears
        // on screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pages = new QStackedWidget;
        pages->setObjectName(QStringLiteral("pages"));
        layout->addWidget(pages);
        home = new QWidget;
        // The button is parented to the first page; openAbout clicks it.
        button = new AboutButton(config, home);
        pages->addWidget(home);
        // A fixed 800×700 size gives layout checks the same geometry in every run.
        window.resize(800, 700);
        window.show();
    }

    AboutScreen* openAbout()
    {
        // The click runs synchronously, so the new page is already current when the next line
        // reads it.
        QTest::mouseClick(button, Qt::LeftButton);
        // Null when the click did not put an AboutScreen on top; tests check this with QVERIFY
        // before using it.
        return qobject_cast<AboutScreen*>(pages->currentWidget());
    }

    QTemporaryDir folder;
    MemoryPreferences preferences;
    ServerConfig config;
    QWidget window;
    // These pointers are owned through Qt parenting by the window, its layout and the stack, and
    // are never deleted here.
    QStackedWidget* pages;
    QWidget* home;
    AboutButton* button;
};

AboutRow* row(QWidget* page, const char* name)
{
    // Returns null for an unknown name; callers dereference the result directly.
    return page->findChild<AboutRow*>(name);
}

QLabel* label(QWidget* page, const char* name)
{
    return page->findChild<QLabel*>(name);
}

QString thisYear()
{
    return QString::number(QDate::currentDate().year());
}

} // namespace

class AboutScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixed English texts are compared; pageFollowsALanguageChange switches to Turkish later, and
    // cleanup undoes it.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void pageShowsTheProgramTheServerAndTheVendor()
    {
        Shell shell;
        shell.config.save(QStringLiteral("https://forklift.plant.example:8443/api"));
        AboutScreen* about = shell.openAbout();
        QVERIFY(about);
        QCOMPARE(label(about, "aboutTitle")->text(), QStringLiteral("About"));
        QCOMPARE(label(about, "aboutProduct")->text(), QStringLiteral("Kestrolan"));
        QCOMPARE(label(about, "aboutTagline")->text(), QStringLiteral("Forklift call system"));
        QCOMPARE(label(about, "aboutLogo")->accessibleName(), QStringLiteral("Kestrolan"));
        // The logo is 140 device-independent pixels wide, whatever the device pixel ratio.
        QCOMPARE(label(about, "aboutLogo")->pixmap().deviceIndependentSize().width(), 140.0);

        // Each entry pairs a row's object name with its expected label and value.
        const QList<std::pair<const char*, std::pair<QString, QString>>> rows {
            { "aboutVersionRow", { "Version", "1.0.1 (5)" } },
            { "aboutServerRow", { "Server", "forklift.plant.example:8443/api" } },
            { "aboutWebsiteRow", { "Website", "kestrolan.example" } },
            { "aboutEmailRow", { "Email", "support@kestrolan.example" } },
        };
        for (const auto& [name, texts] : rows) {
            QCOMPARE(row(about, name)->label(), texts.first);
            QCOMPARE(row(about, name)->value(), texts.second);
        }
        QCOMPARE(about->findChild<QPushButton*>("aboutLicensesButton")->text(),
            QStringLiteral("Open source licenses"));
        QCOMPARE(label(about, "aboutCopyright")->text(),
            QStringLiteral("\u00A9 ") + thisYear() + QStringLiteral(" Kestrolan"));
    }

    void serverLineFollowsTheAddressEachTimeThePageOpens()
    {
        Shell shell;
        AboutScreen* first = shell.openAbout();
        // Nothing has been saved yet, so the row shows ServerConfig's label for the default URL.
        QCOMPARE(row(first, "aboutServerRow")->value(), ServerConfig::label(defaultServerUrl()));
        // Going back first makes the second click build a new screen, not reuse the old one.
        QTest::mouseClick(first->findChild<QToolButton*>("aboutBack"), Qt::LeftButton);
        QCOMPARE(shell.pages->currentWidget(), shell.home);

        shell.config.save(QStringLiteral("http://10.0.0.5:3000"));
        AboutScreen* second = shell.openAbout();
        QCOMPARE(row(second, "aboutServerRow")->value(), QStringLiteral("10.0.0.5:3000"));
    }

    void backReturnsToWhereItWasOpened()
    {
        Shell shell;
        QPointer<AboutScreen> about = shell.openAbout();
        // Two pages while About is open: the home page and the screen on top of it.
        QCOMPARE(shell.pages->count(), 2);
        QCOMPARE(about->findChild<QToolButton*>("aboutBack")->toolTip().isEmpty(), false);
        QTest::mouseClick(about->findChild<QToolButton*>("aboutBack"), Qt::LeftButton);
        QCOMPARE(shell.pages->currentWidget(), shell.home);
        QCOMPARE(shell.pages->count(), 1);
        // The screen does not disappear at once; QTRY_VERIFY runs the event loop until the
        // QPointer turns null.
        QTRY_VERIFY(!about);
    }

    void emailLineCopiesAndSaysSoEveryTime()
    {
        Shell shell;
        AboutScreen* about = shell.openAbout();
        // The clipboard is filled with other text first, so the comparison proves the click wrote
        // the address.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(row(about, "aboutEmailRow"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("support@kestrolan.example"));
        // The notice is looked up in the whole window, not the screen, and must exist after the
        // first copy.
        auto* notice = shell.window.findChild<QLabel*>(QStringLiteral("notice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Email address copied"));
        QVERIFY(notice->isVisible());

        // Hiding the notice and replacing the clipboard shows that a second click copies and
        // notifies again.
        notice->hide();
        QApplication::clipboard()->setText(QStringLiteral("between"));
        QTest::mouseClick(row(about, "aboutEmailRow"), Qt::LeftButton);
        QVERIFY(notice->isVisible());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("support@kestrolan.example"));
    }

    void otherLinesIgnoreTaps()
    {
        Shell shell;
        AboutScreen* about = shell.openAbout();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // None of these rows reacts: the clipboard is unchanged, no notice label exists, and the
        // page stays.
        for (const char* name : { "aboutVersionRow", "aboutServerRow", "aboutWebsiteRow" })
            QTest::mouseClick(row(about, name), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!shell.window.findChild<QLabel*>(QStringLiteral("notice")));
        QCOMPARE(shell.pages->currentWidget(), about);
    }

    void contentIsCentredAndAtMost460Wide_data()
    {
        // The rows expect card width = min(460, window width − 48): 1280 gives 460 and 360 gives
        // 312.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("wide") << 1280 << 460;
        QTest::newRow("narrow") << 360 << 360 - 48;
    }

    void contentIsCentredAndAtMost460Wide()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, cardWidth);
        Shell shell;
        shell.window.resize(windowWidth, 1000);
        AboutScreen* about = shell.openAbout();
        // Lets the layout settle after the resize and the page change before sizes are read.
        QApplication::processEvents();
        auto* card = about->findChild<QWidget*>("aboutCard");
        QCOMPARE(card->width(), cardWidth);
        const int left = card->mapTo(about, QPoint(0, 0)).x();
        // Centred within a pixel, which allows for an odd difference that cannot be split evenly.
        QVERIFY(qAbs(left - (about->width() - card->width()) / 2) <= 1);
    }

    void licencesListEveryShippedComponentWithItsText()
    {
        Shell shell;
        AboutScreen* about = shell.openAbout();
        QTest::mouseClick(about->findChild<QPushButton*>("aboutLicensesButton"), Qt::LeftButton);
        auto* licences = qobject_cast<LicensesPage*>(shell.pages->currentWidget());
        QVERIFY(licences);
        QCOMPARE(label(licences, "licensesTitle")->text(), QStringLiteral("Open source licenses"));
        QCOMPARE(label(licences, "licensesLegalese")->text(),
            QStringLiteral("\u00A9 ") + thisYear() + QStringLiteral(" Kestrolan"));
        QCOMPARE(label(licences, "licensesVersion")->text(), QStringLiteral("1.0.1 (5)"));

        QStringList names;
        // The order comes from LicensesPage::components. A component added there must also be
        // added to the list below.
        for (const LicensesPage::Component& component : LicensesPage::components())
            names.append(component.name);
        QCOMPARE(names,
            (QStringList { "Qt", "Qt Keychain", "QCoro", "JSON for Modern C++ (nlohmann/json)",
                "OpenSSL", "Roboto", "Material Icons, Material Symbols" }));
        auto* list = licences->findChild<QListWidget*>("licenseList");
        QCOMPARE(list->count(), names.size());
        auto* text = licences->findChild<QPlainTextEdit*>("licenseText");
        for (int index = 0; index < list->count(); ++index) {
            // Shows the text of the component at this index in the same page.
            licences->showComponent(index);
            QCOMPARE(label(licences, "licenseName")->text(), names[index]);
            QVERIFY2(text->toPlainText().startsWith(QLatin1String("Copyright"))
                    || text->toPlainText().contains(QLatin1String("\nCopyright")),
                qPrintable(names[index]));
            QVERIFY2(text->toPlainText().size() > 800, qPrintable(names[index]));
            QVERIFY(text->isVisible());
        }
    }

    void licenceBackGoesToTheListThenToAbout()
    {
        Shell shell;
        AboutScreen* about = shell.openAbout();
        QTest::mouseClick(about->findChild<QPushButton*>("aboutLicensesButton"), Qt::LeftButton);
        auto* licences = qobject_cast<LicensesPage*>(shell.pages->currentWidget());
        auto* list = licences->findChild<QListWidget*>("licenseList");
        // The first entry is clicked in the viewport, as a user would, rather than through
        // showComponent.
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(licences->findChild<QPlainTextEdit*>("licenseText")->isVisible());
        auto* back = licences->findChild<QToolButton*>("licensesBack");
        // The first back returns from the text to the list on the same page; the second leaves for
        // About.
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(list->isVisible());
        QCOMPARE(shell.pages->currentWidget(), licences);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(shell.pages->currentWidget(), about);
    }

    void pageFollowsALanguageChange()
    {
        Shell shell;
        AboutScreen* about = shell.openAbout();
        // The default locale becomes Turkish and LanguageChange is sent directly to the screen and
        // the button. Labels are translated again, while the version value stays as it was.
        QLocale::setDefault(QLocale(QStringLiteral("tr")));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(about, &change);
        QCoreApplication::sendEvent(shell.button, &change);
        QCOMPARE(row(about, "aboutVersionRow")->label(), QStringLiteral("Sürüm"));
        QVERIFY(label(about, "aboutTitle")->text() != QStringLiteral("About"));
        QVERIFY(shell.button->toolTip() != QStringLiteral("About"));
        QCOMPARE(row(about, "aboutVersionRow")->value(), QStringLiteral("1.0.1 (5)"));
    }

    void diagnosticsAreOfferedWhereTheShellLinksThem_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked") << true;
        QTest::newRow("not linked") << false;
    }

    void diagnosticsAreOfferedWhereTheShellLinksThem()
    {
        QFETCH(bool, linked);
        Shell shell;
        QWidget* openedFrom = nullptr;
        // The link is created on the page stack before About opens. Its callback records the
        // widget the diagnostics were opened from.
        if (linked)
            new DiagnosticsLink(*shell.pages, [&openedFrom](QWidget* from) { openedFrom = from; });
        AboutScreen* about = shell.openAbout();
        auto* button = about->findChild<QPushButton*>("aboutDiagnosticsButton");
        // The button exists only when a link was created; without one the test stops here.
        QCOMPARE(bool(button), linked);
        if (!linked)
            return;
        QCOMPARE(button->text(), QStringLiteral("Diagnostics"));
        // At least 48 px tall, the touch target size the About button is held to as well.
        QVERIFY(button->height() >= 48);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(openedFrom, about);
    }

    void buttonIsATouchTargetWithTooltip()
    {
        Shell shell;
        QCOMPARE(shell.button->toolTip(), QStringLiteral("About"));
        // Both sides at least 48 px, so the button is large enough to tap.
        QVERIFY(shell.button->width() >= 48 && shell.button->height() >= 48);
    }
};

// Built with the widgets library, this picks QApplication, which the clipboard calls need.
KESTROLAN_TEST_MAIN(AboutScreenTest)
#include "about_screen_test.moc"
