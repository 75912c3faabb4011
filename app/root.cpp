/*
 * Decides which screen fills the window. Each session change calls redraw, which derives a
 * ScreenChoice from the session's state and builds a new screen only when that choice differs, no
 * screen exists yet, or a text size change marked it stale; the old screen is deleted later and a
 * heap trim is scheduled. Screens get callbacks into the session and into the coroutines _settings
 * and _chooseServer, which check an Alive guard after each await because the root can be destroyed
 * meanwhile. The session restore starts only in start, once the first frame is shown.
 */
#include "root.h"

#include "api/api_client.h"
#include "cards/card_source.h"
#include "device_kinds.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "platform/alert.h"
#include "platform/alive.h"
#include "platform/detach.h"
#include "platform/heap_trim.h"
#include "platform/keep_awake.h"
#include "platform/log.h"
#include "platform/sound_player.h"
#include "screens/intro/intro_screen.h"
#include "screens/operator/operator_login_screen.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/server_dialog.h"
#include "session/device_work.h"
#include "session/diagnostics_source.h"
#include "ui/first_frame.h"
#include "ui/notice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

namespace kestrolan {

using namespace std::chrono_literals;

namespace {

// Long enough for a new screen's first fetch and the old screen's deletion to be over.
constexpr auto settleBeforeTrim = 2s;

// Moves the api client out of the services, so afterwards the root's copy holds none. It is called
// while the root is constructed, after m_services is filled, because m_services is declared before
// m_session. The work factory holds a reference to the alert, which must outlive the session.
SessionServices sessionServices(RootServices& services)
{
    Alert& alert = services.alert;
    return SessionServices {
        std::move(services.api),
        services.keyStore,
        services.preferences,
        services.serverConfig,
        services.clock,
        services.random,
        services.makeRealtime,
        [&alert](const WorkContext& context) {
            // The kind of the signed-in device chooses which work object is made.
            return deviceKind(context.me.kind).makeWork(context, alert);
        },
    };
}

} // namespace

Root::Root(RootServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_session(std::make_unique<DeviceSession>(sessionServices(m_services)))
    , m_diagnostics(new DiagnosticsSource(
          *m_session, m_services.serverConfig, m_services.logSink, m_services.clock, this))
    , m_heapTrim(new QTimer(this))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("root"));
    // A test may pass its own factory; otherwise each call of the factory makes a new
    // EffectSoundPlayer.
    if (!m_services.makeSoundPlayer)
        m_services.makeSoundPlayer = [] { return std::make_unique<EffectSoundPlayer>(); };
    // On the real clock: a tidy-up of the allocator, no part of the session's timing.
    m_heapTrim->setSingleShot(true);
    m_heapTrim->setInterval(settleBeforeTrim);
    // Single-shot and restarted by each new screen, so several screen changes within two seconds
    // lead to a single trim.
    connect(m_heapTrim, &QTimer::timeout, this, &trimHeap);
    connect(m_session.get(), &DeviceSession::changed, this, &Root::redraw);
    // Runs before the first redraw so the first screen is built with the stored size, and records
    // that size in m_textSize.
    applyStoredTextSize();
    redraw();
}

Root::~Root()
{
    // Ends every wait of the root's coroutines; they see the root closing and stop.
    m_closing = true;
    Q_EMIT closing();
    // The screen goes before what it was handed: the session's work, the card reader.
    delete std::exchange(m_screen, nullptr);
    delete std::exchange(m_diagnostics, nullptr);
    // Disconnecting before the reset keeps signals from the session being destroyed from calling
    // redraw on a root that is going away.
    m_session->disconnect(this);
    m_session.reset();
}

void Root::start()
{
    m_services.keepAwake.request();
    // qGuiApp is null when the running application is not a QGuiApplication, and then no lifecycle
    // is followed.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Only a return to the active state reaches the session; every other state is
                // ignored.
                if (state == Qt::ApplicationActive)
                    m_session->resumed();
            });
    }
    // The splash decoded its pictures as it was built, so the first frame shows them whole.
    Q_EMIT firstFrameReady();
    // The restore is handed to detach with a log category and a description, and nothing here
    // waits for it.
    afterFirstFrame(
        *this, [this] { detach(m_session->_restore(), lcSession(), "restoring the session"); });
}

QCoro::Task<> Root::_chooseServer()
{
    const Alive self(this);
    // Named first: g++ 12 destroys a temporary twice inside a co_await.
    const QString address = m_session->api().baseUrl();
    const std::optional<QString> chosen
        = co_await showServerDialog(this, address, m_services.serverConfig);
    // An empty choice leaves the server as it is, and a root destroyed while the dialog was open
    // drops the choice.
    if (chosen && self)
        m_session->useServer(*chosen);
}

QCoro::Task<> Root::_settings()
{
    const Alive self(this);
    DeviceSession& session = *m_session;
    // Taken before the dialog, so a disconnect or reopen below uses the token the device had when
    // the settings opened.
    const std::optional<QString> token = session.api().token();
    // A failure is kept and shown only after the block, and only while the root still exists.
    std::exception_ptr failure;
    try {
        // Named first: g++ 12 destroys a conditional's temporary twice inside a co_await.
        const QString name = session.me() ? session.me()->name : QString();
        const std::optional<SettingsResult> outcome = co_await m_services.openDeviceSettings(
            this, session.api(), name, m_services.preferences);
        if (!self)
            co_return;
        // An empty outcome matches neither branch and changes nothing; a save while no token is
        // held only closes the dialog.
        if (outcome == SettingsResult::disconnected) {
            co_await session.disconnectDevice(token);
        } else if (outcome == SettingsResult::saved && token) {
            co_await session.reopen(*token);
            if (!self)
                co_return;
            // A screen takes its sizes when it is made: a new text size makes it again.
            if (applyStoredTextSize()) {
                m_screenStale = true;
                redraw();
            }
            // The notice follows every save that reopened the session, whether or not the text
            // size changed.
            Notice::show(this, texts().settingsSaved());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showError(this, failure);
}

// Order decides the screen: loading beats everything, then the intro, then a missing identity or
// missing work, then a required operator. For example, a device past the intro with identity and
// work, but operatorRequired and no operator, gets operatorLogin.
ScreenChoice Root::screenChoice() const
{
    using Kind = ScreenChoice::Kind;
    const DeviceSession& session = *m_session;
    if (session.loading())
        return { Kind::splash };
    if (session.showIntro())
        return { Kind::intro };
    const std::optional<DeviceMe>& me = session.me();
    if (!me || !session.work())
        return { Kind::connect };
    if (me->operatorRequired && !me->operator_)
        return { Kind::operatorLogin };
    const bool fresh = deviceKind(me->kind).freshScreenPerIdentity;
    // For kinds with freshScreenPerIdentity the identity is deviceId followed by name, so a change
    // of either gives a new choice and a new screen; for example deviceId "d1" and name "north"
    // give "d1north". Other kinds keep an empty identity and their screen across identities.
    return { Kind::work, me->kind, fresh ? me->deviceId + me->name : QString() };
}

QWidget* Root::makeScreen(const ScreenChoice& choice)
{
    DeviceSession& session = *m_session;
    // The same action goes to the sign-in and work screens; each press starts a separate detached
    // run of _settings.
    const auto settings = [this]() { detach(_settings(), lcSession(), "the device settings"); };
    switch (choice.kind) {
    case ScreenChoice::Kind::splash: {
        auto* splash = new LoadingSplash(this);
        connect(splash, &LoadingSplash::serverRequested, this,
            [this] { detach(_chooseServer(), lcUi(), "choosing the server on the splash"); });
        return splash;
    }
    case ScreenChoice::Kind::intro:
        return new IntroScreen([&session]() { session.introDone(); }, this);
    case ScreenChoice::Kind::connect:
        return new ConnectScreen(
            session.api(), [&session](QString token) { return session._paired(std::move(token)); },
            [&session](QString baseUrl) { session._serverChanged(baseUrl); },
            m_services.serverConfig, m_services.appLocale, this);
    case ScreenChoice::Kind::operatorLogin: {
        auto* screen = new OperatorLoginScreen(
            *session.me(), session.api(), [&session]() { return session._signedIn(); }, settings,
            m_services.serverConfig, m_services.appLocale, m_cardReader, this);
        // The card source is made with the first sign-in screen and then kept; each new sign-in
        // screen connects its own takeCard, and Qt drops that connection when the screen is
        // destroyed.
        if (CardSource* cards = cardSource())
            connect(cards, &CardSource::cardPresented, screen, &OperatorLoginScreen::takeCard);
        return screen;
    }
    case ScreenChoice::Kind::work:
        return deviceKind(choice.device)
            .makeScreen(KindScreenContext {
                *session.me(),
                *session.work(),
                session.api(),
                m_services.serverConfig,
                m_services.preferences,
                m_services.clock,
                m_services.makeSoundPlayer,
                settings,
                [&session]() { return session._signOut(); },
                this,
            });
    }
    // Each kind returns above, so control never reaches this point.
    Q_UNREACHABLE();
}

bool Root::applyStoredTextSize()
{
    const TextSize size = loadTextSize(m_services.preferences);
    if (m_services.applyTextSize)
        m_services.applyTextSize(size);
    // Records the new size and returns whether it differs from the previous one; the look is given
    // the size even when it did not change. For example, a stored size that was standard and is
    // now larger gives true.
    return std::exchange(m_textSize, size) != size;
}

CardSource* Root::cardSource()
{
    // Made once; while the factory returns null it is asked again on each call.
    if (!m_cardSource && m_services.makeCardSource)
        m_cardSource = m_services.makeCardSource();
    return m_cardSource.get();
}

void Root::redraw()
{
    const ScreenChoice choice = screenChoice();
    // A screen is made on a new choice, when there is none yet, or after it was marked stale.
    if (choice != m_shown || !m_screen || std::exchange(m_screenStale, false)) {
        QWidget* next = makeScreen(choice);
        qCDebug(lcUi).noquote() << "Showing" << next->objectName();
        // The new screen is added and shown before the old one goes, so the window always has one;
        // deleteLater lets a screen whose own action led to this redraw finish that action first.
        m_stack->addWidget(next);
        m_stack->setCurrentWidget(next);
        if (m_screen)
            m_screen->deleteLater();
        m_screen = next;
        m_shown = choice;
        m_heapTrim->start();
    }
    // The splash and the work screen take the live state on every redraw, including a kept screen;
    // the other screens get nothing here.
    if (auto* splash = qobject_cast<LoadingSplash*>(m_screen)) {
        splash->setOffline(m_session->offline());
        splash->setWayOut(m_session->wayOut());
    } else if (choice.kind == ScreenChoice::Kind::work) {
        deviceKind(choice.device).update(*m_screen, *m_session->me(), *m_session->work());
    }
}

} // namespace kestrolan
