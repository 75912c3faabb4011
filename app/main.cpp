#include "main.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "cards/pcsc_card_source.h"
#include "desktop/cursor_blink_rest.h"
#include "desktop/desktop.h"
#include "desktop/desktop_shortcuts.h"
#include "desktop/single_instance.h"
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
#include <QStyleFactory>
#include <QSysInfo>

namespace kestrolan {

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
    SingleInstance instance(host.keepsOneCopy ? QString() : SingleInstance::sessionPath());
    if (!host.keepsOneCopy && instance.claim() == SingleInstance::Claim::anotherRuns)
        return 0;
    logSink.writeTo(logFolder());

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
    return app.exec();
}

} // namespace kestrolan
