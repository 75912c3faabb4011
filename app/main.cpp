#include "main.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "cards/pcsc_card_source.h"
#include "desktop/cursor_blink_rest.h"
#include "desktop/desktop.h"
#include "desktop/desktop_shortcuts.h"
#include "desktop/single_instance.h"
#include "desktop/watchdog.h"
#include "forklift_app.h"
#include "l10n/app_locale.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/log.h"
#include "platform/log_folder.h"
#include "platform/log_sink.h"
#include "platform/preferences.h"
#include "platform/session_bus.h"
#include "platform/termination_signals.h"
#include "root.h"
#include "screens/about/about_screen.h"
#include "server/server_config.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QSysInfo>

#include <chrono>
#include <thread>

namespace kestrolan {

namespace {

using namespace std::chrono_literals;

// What fills the window: a page pushed over the root, or the root's screen.
QString shownScreen(const ForkliftApp* shell)
{
    if (!shell)
        return {};
    const QWidget* page = shell->pages().currentWidget();
    if (page == &shell->root())
        page = shell->root().screen();
    return page ? page->objectName() : QString();
}

#ifdef KESTROLAN_TEST_SWITCHES
// Only in builds with the tests, never in a shipped one: the tests shorten the watchdog's limit
// and freeze the UI thread on purpose.
std::chrono::milliseconds watchdogLimit()
{
    bool given = false;
    const int limit = qEnvironmentVariableIntValue("KESTROLAN_TEST_WATCHDOG_LIMIT_MS", &given);
    return given && limit > 0 ? std::chrono::milliseconds(limit) : Watchdog::defaultLimit;
}

void freezeWhenAsked()
{
    bool given = false;
    const int after = qEnvironmentVariableIntValue("KESTROLAN_TEST_FREEZE_UI_AFTER_MS", &given);
    if (!given)
        return;
    QTimer::singleShot(after, []() {
        qCInfo(lcUi) << "Freezing the UI thread, as the test asked";
        while (true)
            std::this_thread::sleep_for(1h);
    });
}
#else
std::chrono::milliseconds watchdogLimit()
{
    return Watchdog::defaultLimit;
}
#endif

} // namespace

int run(const QStringList& arguments, const Host& host)
{
    // First, so that the log's first line is this run's start; the file comes once this copy
    // knows it is the only one.
    LogSink logSink;
    qCInfo(lcUi).noquote() << QStringLiteral("Kestrolan %1 starts on %2 (%3), Qt %4")
                                  .arg(appVersionText(), QSysInfo::prettyProductName(),
                                      QSysInfo::currentCpuArchitecture(),
                                      QString::fromLatin1(qVersion()));
    refuseBusAutolaunch();
    // QApplication keeps references to argc and argv for its lifetime.
    std::vector<QByteArray> storage { QByteArrayLiteral("kestrolan") };
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    int argc = int(argv.size());
    QApplication app(argc, argv.data());
    QApplication::setOrganizationName(QStringLiteral("Kestrolan"));
    QApplication::setApplicationName(QStringLiteral("Kestrolan"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Before anything is built: a second copy only hands the session's window forward.
    // A host that keeps one copy itself brings its window forward itself: this one stays idle.
    const std::chrono::milliseconds limit = watchdogLimit();
    SingleInstance instance(host.keepsOneCopy ? QString() : SingleInstance::sessionPath(),
        limit + Watchdog::hungCopyMargin);
    if (!host.keepsOneCopy) {
        const SingleInstance::Claim claim = instance.claim();
        if (claim == SingleInstance::Claim::anotherRuns)
            return 0;
        if (claim == SingleInstance::Claim::hungCopyStays)
            return 1;
    }
    logSink.writeTo(logFolder());

    // Made before the rest and gone after it: a start or an end that hangs is ended as well.
    QPointer<ForkliftApp> shown;
    const Watchdog watchdog(limit, [&shown]() { return shownScreen(shown); });

    TerminationSignals stopSignals;
    QObject::connect(&stopSignals, &TerminationSignals::received, &app, &QApplication::quit);

    SettingsPreferences preferences;
    KeychainStore keyStore;
    ServerConfig serverConfig(preferences);
    SystemKeepAwake keepAwake;
    SoundAlert alert;
    AppLocale locale(preferences);
    locale.load();

    ForkliftApp shell(locale,
        RootServices {
            std::make_unique<ApiClient>(),
            keyStore,
            preferences,
            serverConfig,
            keepAwake,
            alert,
            Clock::system(),
            RandomSource::system(),
            [](const QString& baseUrl, const QString& token) {
                return std::make_unique<Realtime>(baseUrl, token);
            },
            &openDeviceSettings,
            []() { return std::make_unique<PcscCardSource>(); },
            nullptr,
            {},
            &logSink,
        });
    shown = &shell;
    shell.resize(1280, 800);
    if (host.prepareWindow)
        host.prepareWindow(shell);
    auto* desktop = new Desktop(shell);
    new DesktopShortcuts(*desktop, shell);
    CursorBlinkRest cursorRest;
    QObject::connect(&instance, &SingleInstance::raiseRequested, desktop, &Desktop::bringToFront);
    // Nothing is drawn before the splash images are ready, so the first picture is whole.
    QObject::connect(&shell.root(), &Root::firstFrameReady, desktop,
        [desktop, arguments]() { desktop->init(arguments); });
    shell.root().start();
#ifdef KESTROLAN_TEST_SWITCHES
    freezeWhenAsked();
#endif
    return app.exec();
}

} // namespace kestrolan
