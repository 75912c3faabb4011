/*
 * Renders the diagnostics page of a forklift terminal to PNG files, once for each pairing of
 * scheme and language. Each run builds a window with a page stack and puts a home page with an
 * About button on it. It opens the About page and captures it, then presses that page's
 * diagnostics button and captures the pushed diagnostics page at an upright size and a wide size.
 * The page reads a fixed snapshot whose times are counted back from the moment it is built. The
 * default locale changes with each run and is set back to English at the end.
 */
#include "gallery.h"
#include "l10n/app_localizations.h"
#include "platform/preferences.h"
#include "screens/about/about_screen.h"
#include "screens/diagnostics/diagnostics_page.h"
#include "screens/shared/page_stack.h"
#include "server/server_config.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kestrolan::gallery {

namespace {

// With 0 this gives the current moment, which is how the snapshot shows an answer and a list that
// have just arrived.
Clock::TimePoint minutesAgo(int minutes)
{
    return std::chrono::system_clock::now() - std::chrono::minutes(minutes);
}

// A forklift terminal on a plant's own server that lost its channel a while ago.
DiagnosticsSnapshot forklift()
{
    DiagnosticsSnapshot snapshot;
    snapshot.kind = DeviceKind::forklift;
    snapshot.deviceName = QStringLiteral("Stapler 3 – Halle Süd");
    snapshot.deviceId = QStringLiteral("dev-5c1e9a2f");
    snapshot.server = QStringLiteral("https://calls.werk-sued.example:8443");
    snapshot.serverSource = ServerConfig::Source::installed;
    snapshot.apiAnswers = true;
    snapshot.lastAnswer = minutesAgo(0);
    snapshot.channelUp = false;
    snapshot.channelSince = minutesAgo(3);
    snapshot.lastList = minutesAgo(0);
    snapshot.logFolder = QStringLiteral("C:\\Users\\Schicht\\AppData\\Local\\Kestrolan\\logs");
    // Warnings run oldest first at 41, 3 and 2 minutes ago; the channel warning has the same age
    // as channelSince.
    snapshot.warnings = {
        { minutesAgo(41), QtWarningMsg, QStringLiteral("kestrolan.cards"),
            QStringLiteral("The card on ACS ACR122U 00 00 could not be read (no answer)") },
        { minutesAgo(3), QtWarningMsg, QStringLiteral("kestrolan.realtime"),
            QStringLiteral(
                "The channel is down (the connection closed); trying again in 4000 ms") },
        { minutesAgo(2), QtWarningMsg, QStringLiteral("kestrolan.calls"),
            QStringLiteral("Refreshing the active calls failed: TimeoutError(No reply from the "
                           "server in time)") },
    };
    return snapshot;
}

void diagnosticsIn(const QString& language, bool dark, const QDir& folder)
{
    // The locale and theme are set before any widget is made so the pages pick them up; appearance
    // and theme are declared before the window, so they are destroyed after it.
    QLocale::setDefault(QLocale(language));
    ManualAppearance appearance(dark);
    Theme theme(appearance);
    // Gives ServerConfig an install path that exists only for this run and is deleted when the
    // function returns.
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, installDir.path());
    serverConfig.load();
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");

    QWidget window;
    auto* pages = new QStackedWidget(&window);
    pages->setObjectName(QStringLiteral("pages"));
    (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    window.layout()->addWidget(pages);
    // The link holds the page stack and a callback that pushes a new DiagnosticsPage over the page
    // it is called from; that page gets its data by calling forklift().
    new DiagnosticsLink(*pages,
        [](QWidget* from) { pushPage(from, new DiagnosticsPage([] { return forklift(); })); });
    auto* home = new QWidget;
    auto* about = new AboutButton(serverConfig, home);
    pages->addWidget(home);
    // Clicking before the first save puts the About page on the stack, so the first picture shows
    // it.
    about->click();
    save(window, { 800, 1280 }, folder,
        QStringLiteral("about_diagnostics_link_%1_%2").arg(language, scheme));
    // The button is looked up by object name across the whole window, because the About page is
    // one of its descendants.
    window.findChild<QPushButton*>(QStringLiteral("aboutDiagnosticsButton"))->click();
    // One file per size; for example, English in the light scheme at 1280×720 becomes
    // diagnostics_en_light_1280x720.
    for (const QSize size : { QSize(800, 1280), QSize(1280, 720) })
        save(window, size, folder,
            QStringLiteral("diagnostics_%1_%2_%3x%4")
                .arg(language, scheme)
                .arg(size.width())
                .arg(size.height()));
}

} // namespace

void diagnosticsScreens(const QDir& folder)
{
    // Four runs in this order: light en, light de, dark en, dark de.
    for (const bool dark : { false, true }) {
        for (const char* language : { "en", "de" })
            diagnosticsIn(QString::fromLatin1(language), dark, folder);
    }
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

} // namespace kestrolan::gallery
