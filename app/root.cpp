#include "root.h"

#include "api/api_client.h"
#include "api/errors.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "nfc/card_source.h"
#include "platform/alert.h"
#include "platform/alive.h"
#include "platform/detach.h"
#include "platform/heap_trim.h"
#include "platform/keep_awake.h"
#include "platform/log.h"
#include "platform/wake.h"
#include "push.h"
#include "screens/about/intro_screen.h"
#include "screens/board/board_screen.h"
#include "screens/board/sound_player.h"
#include "screens/forklift/forklift_screen.h"
#include "screens/location/location_screen.h"
#include "screens/operator/operator_login_screen.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/server_dialog.h"
#include "server/server_config.h"
#include "ui/first_frame.h"
#include "ui/notice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

namespace kestrolan {

using namespace std::chrono_literals;

namespace {

constexpr auto splashMinimum = 1500ms;
constexpr auto firstRetry = 1s;
constexpr auto longestRetry = 30s;
constexpr auto channelFirstRetry = 5s;
constexpr auto channelLongestRetry = 60s;
// Long enough for a new screen's first fetch and the old screen's deletion to be over.
constexpr auto settleBeforeTrim = 2s;

} // namespace

Root::Root(RootServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_session(m_services.keyStore)
    , m_intro(m_services.preferences)
    , m_retry(m_services.clock.createTimer())
    , m_channelRetry(m_services.clock.createTimer())
    , m_heapTrim(new QTimer(this))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("root"));
    // On the real clock: a tidy-up of the allocator, no part of the session's timing.
    m_heapTrim->setSingleShot(true);
    m_heapTrim->setInterval(settleBeforeTrim);
    connect(m_heapTrim, &QTimer::timeout, this, &trimHeap);
    connect(&api(), &ApiClient::unauthorized, this, &Root::onUnauthorized);
    redraw();
}

Root::~Root()
{
    // Ends every wait of the root's coroutines; they see the root closing and stop.
    m_closing = true;
    Q_EMIT closing();
    // The screen goes before the members it was handed (the card reader).
    delete m_screen;
    disposeController(m_callsController);
}

void Root::start()
{
    m_services.keepAwake.request();
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    resumed();
            });
    }
    // The splash decoded its pictures as it was built, so the first frame shows them whole.
    Q_EMIT firstFrameReady();
    afterFirstFrame(*this, [this] { detach(_restore(), lcSession(), "restoring the session"); });
}

QCoro::Task<> Root::_restore()
{
    const Alive self(this);
    Clock& clock = m_services.clock;
    // Measured on the steady reading: a wall clock set back at power-on must not lengthen it.
    const Clock::SteadyPoint started = clock.steadyNow();
    try {
        api().setBaseUrl(m_services.serverConfig.load());
        co_await openUntilAnswered(std::nullopt);
    } catch (...) {
        // Whatever went wrong, the splash ends: a kiosk must never be left on it.
        qCWarning(lcSession) << "Restoring the session failed:"
                             << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    const auto shown
        = std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow() - started);
    if (shown < splashMinimum)
        co_await sleep(*m_retry, splashMinimum - shown);
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

QCoro::Task<> Root::openUntilAnswered(std::optional<QString> token)
{
    const Alive self(this);
    const bool stored = !token;
    auto wait = std::chrono::milliseconds(firstRetry);
    int failures = 0;
    for (;;) {
        bool answered = true;
        if (stored) {
            try {
                token = co_await m_session.load();
            } catch (const StoreError& failure) {
                qCWarning(lcSession) << "The device token could not be read:" << failure.text();
                answered = false;
            }
            if (!self)
                co_return;
            if (answered && !token) {
                m_showIntro = m_intro.shouldShow();
                break;
            }
            if (answered) {
                try {
                    m_intro.markSeen();
                } catch (const StoreError& failure) {
                    qCWarning(lcSession)
                        << "The introduction could not be marked as seen:" << failure.text();
                }
            }
        }
        if (answered) {
            // A paired kiosk must not present itself as unpaired after a server hiccup at
            // boot: it stays on the splash and tries again, with the token kept, until the
            // server answers.
            Opened opened = Opened::unavailable;
            try {
                opened = co_await openSession(*token);
            } catch (...) {
                qCWarning(lcSession) << "Reading the device record failed:"
                                     << describeFailure(std::current_exception());
            }
            if (!self)
                co_return;
            if (opened == Opened::unpaired)
                co_await _unpair(*token);
            if (!self)
                co_return;
            answered = opened != Opened::unavailable;
        }
        if (answered)
            break;
        ++failures;
        m_loading = true;
        m_offline = true;
        m_wayOut = failures >= wayOutAfter;
        redraw();
        co_await waitBeforeRetry(wait);
        if (!self)
            co_return;
        wait = std::exchange(m_retrySooner, false)
            ? std::chrono::milliseconds(firstRetry)
            : std::min<std::chrono::milliseconds>(wait * 2, longestRetry);
    }
    m_offline = false;
    m_wayOut = false;
}

QCoro::Task<> Root::waitBeforeRetry(std::chrono::milliseconds wait)
{
    co_await sleep(*m_retry, spread(wait));
}

std::chrono::milliseconds Root::spread(std::chrono::milliseconds wait) const
{
    // A whole hall that lost power comes back at once: spread the attempts by ±20 %.
    return std::chrono::milliseconds(
        qRound64(double(wait.count()) * (0.8 + 0.4 * m_services.random.next())));
}

QCoro::Task<> Root::sleep(Timer& timer, std::chrono::milliseconds duration)
{
    Wake woken;
    woken.on(&timer, &Timer::timeout);
    woken.on(this, &Root::closing);
    timer.start(duration);
    co_await woken.wait();
}

QCoro::Task<Root::Opened> Root::openSession(QString token)
{
    const Alive self(this);
    api().setToken(token);
    std::optional<DeviceMe> me;
    std::optional<int> refusal;
    try {
        me = co_await api().me();
    } catch (const ApiException& failure) {
        qCWarning(lcSession) << "The server refused the device record:" << failure.status
                             << failure.code;
        refusal = failure.status;
    }
    if (!self)
        co_return Opened::refused;
    if (refusal) {
        // Busy, throttled or broken servers come back; only a 401 says the device is gone.
        if (*refusal == 401)
            co_return Opened::unpaired;
        if (*refusal == 408 || *refusal == 429 || *refusal >= 500)
            co_return Opened::unavailable;
        co_return Opened::refused;
    }

    std::function<void()> onOffered;
    if (me->kind == DeviceKind::forklift)
        onOffered = [self]() {
            if (self)
                self->_alert();
        };
    auto* controller = new CallsController(
        api(), m_services.makeRealtime(api().baseUrl(), token), std::move(onOffered),
        [self]() {
            if (self)
                detach(self->_refreshMe(), lcSession(), "re-reading the device record");
        },
        m_services.clock, this);
    connect(controller, &CallsController::changed, this, [this, controller] {
        if (controller->connected())
            m_channelAttempts = 0;
        redraw();
    });
    connect(controller, &CallsController::channelRefused, this, [this, controller] {
        detach(onChannelRefused(controller), lcRealtime(), "answering a refused channel");
    });
    if (me->kind != DeviceKind::board)
        controller->start();

    m_me = std::move(me);
    m_callsController = controller;
    redraw();
    Push::clear();
    _registerPush();
    co_return Opened::session;
}

QCoro::Task<> Root::_open(QString token)
{
    const Alive self(this);
    const Opened opened = co_await openSession(token);
    if (self && opened == Opened::unpaired)
        co_await _unpair(token);
}

QCoro::Task<> Root::_paired(QString token)
{
    const Alive self(this);
    m_services.serverConfig.save(api().baseUrl());
    co_await m_session.save(token);
    if (!self)
        co_return;
    // The server has accepted the pairing: a failed first read of the record must not lose
    // it, so the device waits on the offline splash until the server answers.
    co_await openUntilAnswered(token);
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

QCoro::Task<> Root::_refreshMe()
{
    const std::optional<QString> token = api().token();
    if (token)
        co_await rereadFor(*token);
}

QCoro::Task<> Root::rereadFor(QString token)
{
    const Alive self(this);
    std::optional<DeviceMe> me;
    bool unauthorized = false;
    std::exception_ptr failure;
    ++m_rereads;
    try {
        me = co_await api().me();
    } catch (const ApiException& refusal) {
        qCWarning(lcSession) << "Re-reading the device record was refused:" << refusal.status
                             << refusal.code;
        unauthorized = refusal.status == 401;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_rereads;
    if (failure)
        std::rethrow_exception(failure);
    if (unauthorized) {
        co_await _unpair(token);
    } else if (me && m_callsController && api().token() == token) {
        // A reply that lands after the device was unpaired, or paired anew, must not bring
        // back half a session or the record of another one.
        m_me = std::move(me);
        redraw();
    }
}

void Root::onUnauthorized(const QString& token)
{
    // Any refused request means the device may have been removed; the record decides. Before
    // a session is open, and while a re-read runs, the record's own answer does that already.
    if (!m_callsController || m_rereads > 0 || api().token() != token)
        return;
    detach(rereadFor(token), lcSession(), "checking the device after a refusal");
}

QCoro::Task<> Root::onChannelRefused(QPointer<CallsController> controller)
{
    const Alive self(this);
    const std::optional<QString> token = api().token();
    if (!token || controller != m_callsController)
        co_return;
    co_await rereadFor(*token);
    if (!self || !controller || controller != m_callsController || api().token() != token)
        co_return;
    // Still paired: the refusal was the server's passing state. A new channel follows after a
    // delay that grows with each refusal, spread so that a whole facility does not come at once.
    const auto grown = channelFirstRetry * (1 << std::min(m_channelAttempts, 4));
    ++m_channelAttempts;
    const auto wait = std::min<std::chrono::milliseconds>(spread(grown), channelLongestRetry);
    qCWarning(lcRealtime) << "A new channel follows in" << wait.count() << "ms";
    co_await sleep(*m_channelRetry, wait);
    if (!self || !controller || controller != m_callsController || api().token() != token)
        co_return;
    controller->replaceChannel(m_services.makeRealtime(api().baseUrl(), *token));
}

QCoro::Task<> Root::_unpair(QString token)
{
    const Alive self(this);
    if (api().token() != token)
        co_return;
    try {
        co_await m_session.clear();
    } catch (const StoreError& failure) {
        // The server no longer knows the token; a stale copy in the store is replaced by the
        // next pairing, so the session ends all the same.
        qCWarning(lcSession) << "The device token could not be deleted:" << failure.text();
    }
    if (!self || api().token() != token)
        co_return;
    disposeController(m_callsController);
    api().setToken(std::nullopt);
    m_me.reset();
    m_callsController = nullptr;
    redraw();
}

QCoro::Task<> Root::_chooseServer()
{
    const Alive self(this);
    // Named first: g++ 12 destroys a temporary twice inside a co_await.
    const QString address = api().baseUrl();
    const std::optional<QString> chosen
        = co_await showServerDialog(this, address, m_services.serverConfig);
    if (!chosen || !self)
        co_return;
    api().setBaseUrl(*chosen);
    // The next attempt goes to the new address at once, with the token kept.
    m_retrySooner = true;
    if (m_retry->isActive())
        m_retry->start(std::chrono::milliseconds(0));
}

QCoro::Task<> Root::_signOut()
{
    const Alive self(this);
    std::exception_ptr failure;
    try {
        co_await api().operatorLogout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        co_await _refreshMe();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> Root::_settings()
{
    const Alive self(this);
    const std::optional<QString> token = api().token();
    std::exception_ptr failure;
    try {
        // Named first: g++ 12 destroys a conditional's temporary twice inside a co_await.
        const QString name = m_me ? m_me->name : QString();
        const std::optional<SettingsResult> outcome
            = co_await m_services.openDeviceSettings(this, api(), name);
        if (!self)
            co_return;
        if (outcome == SettingsResult::disconnected) {
            try {
                co_await api().disconnect();
            } catch (...) {
                // The device forgets its token even when the server did not hear about it.
                qCWarning(lcSession) << "The server was not told of the disconnect:"
                                     << describeFailure(std::current_exception());
            }
            if (self && token)
                co_await _unpair(*token);
        } else if (outcome == SettingsResult::saved && token) {
            const QPointer<CallsController> previous = m_callsController;
            co_await _open(*token);
            if (!self)
                co_return;
            if (previous && previous != m_callsController)
                disposeController(previous);
            Notice::show(this, texts().settingsSaved());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showError(this, failure);
}

void Root::_serverChanged(const QString& baseUrl)
{
    api().setBaseUrl(baseUrl);
    redraw();
}

void Root::_alert()
{
    m_services.alert.play();
}

void Root::resumed()
{
    // A board runs its own controller; the root's stays idle.
    if (!m_me || m_me->kind == DeviceKind::board)
        return;
    Push::clear();
    if (m_callsController)
        detach(m_callsController->refresh(), lcCalls(), "refreshing the calls on resume");
}

void Root::disposeController(CallsController* controller)
{
    if (!controller)
        return;
    controller->dispose();
    controller->deleteLater();
}

ScreenChoice Root::screenChoice() const
{
    using Kind = ScreenChoice::Kind;
    if (m_loading)
        return { Kind::splash };
    if (m_showIntro)
        return { Kind::intro };
    if (!m_me || !m_callsController)
        return { Kind::connect };
    if (m_me->operatorRequired && !m_me->operator_)
        return { Kind::operatorLogin };
    switch (m_me->kind) {
    case DeviceKind::board:
        return { Kind::board, m_me->deviceId, m_me->name };
    case DeviceKind::forklift:
        return { Kind::forklift };
    case DeviceKind::location:
        break;
    }
    return { Kind::location };
}

QWidget* Root::makeScreen(ScreenChoice::Kind kind)
{
    switch (kind) {
    case ScreenChoice::Kind::splash: {
        auto* splash = new LoadingSplash(this);
        connect(splash, &LoadingSplash::serverRequested, this,
            [this] { detach(_chooseServer(), lcUi(), "choosing the server on the splash"); });
        return splash;
    }
    case ScreenChoice::Kind::intro:
        return new IntroScreen(
            [this]() {
                try {
                    m_intro.markSeen();
                } catch (const StoreError& failure) {
                    // Seeing the introduction once more is all a failed write costs.
                    qCWarning(lcSession)
                        << "The introduction could not be marked as seen:" << failure.text();
                }
                m_showIntro = false;
                redraw();
            },
            this);
    case ScreenChoice::Kind::connect:
        return new ConnectScreen(
            api(), [this](QString token) { return _paired(std::move(token)); },
            [this](QString baseUrl) { _serverChanged(baseUrl); }, m_services.serverConfig,
            m_services.appLocale, this);
    case ScreenChoice::Kind::location:
        return new LocationScreen(
            *m_me, m_callsController,
            [this]() { detach(_settings(), lcSession(), "the device settings"); },
            [this]() { return _signOut(); }, m_services.serverConfig, m_services.clock, this);
    case ScreenChoice::Kind::operatorLogin: {
        auto* screen = new OperatorLoginScreen(
            *m_me, api(), [this]() { return _refreshMe(); },
            [this]() { detach(_settings(), lcSession(), "the device settings"); },
            m_services.serverConfig, m_services.appLocale, m_cardReader, this);
        if (CardSource* cards = cardSource())
            connect(cards, &CardSource::cardPresented, screen, &OperatorLoginScreen::takeCard);
        return screen;
    }
    case ScreenChoice::Kind::forklift:
        return new ForkliftScreen(
            *m_me, m_callsController,
            [this]() { detach(_settings(), lcSession(), "the device settings"); },
            [this]() { return _signOut(); }, m_services.serverConfig, m_services.clock, this);
    case ScreenChoice::Kind::board:
        return new BoardScreen(
            *m_me, api(), [this]() { detach(_settings(), lcSession(), "the device settings"); },
            m_services.makeRealtime, m_services.preferences, std::make_unique<EffectSoundPlayer>(),
            m_services.clock, this);
    }
    Q_UNREACHABLE();
}

CardSource* Root::cardSource()
{
    if (!m_cardSource && m_services.makeCardSource)
        m_cardSource = m_services.makeCardSource();
    return m_cardSource.get();
}

void Root::redraw()
{
    const ScreenChoice choice = screenChoice();
    if (choice != m_shown || !m_screen) {
        QWidget* next = makeScreen(choice.kind);
        qCDebug(lcUi).noquote() << "Showing" << next->objectName();
        m_stack->addWidget(next);
        m_stack->setCurrentWidget(next);
        if (m_screen)
            m_screen->deleteLater();
        m_screen = next;
        m_shown = choice;
        m_heapTrim->start();
    }
    if (auto* splash = qobject_cast<LoadingSplash*>(m_screen)) {
        splash->setOffline(m_offline);
        splash->setWayOut(m_wayOut);
    } else if (auto* location = qobject_cast<LocationScreen*>(m_screen))
        location->setDevice(*m_me, m_callsController);
    else if (auto* forklift = qobject_cast<ForkliftScreen*>(m_screen))
        forklift->setDevice(*m_me, m_callsController);
}

} // namespace kestrolan
