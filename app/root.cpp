#include "root.h"

#include "api/api_client.h"
#include "api/errors.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "platform/alert.h"
#include "platform/delay.h"
#include "platform/detach.h"
#include "platform/keep_awake.h"
#include "platform/log.h"
#include "push.h"
#include "screens/about/intro_screen.h"
#include "screens/location/location_screen.h"
#include "screens/pairing/connect_screen.h"
#include "screens/shared/placeholder_screen.h"
#include "server/server_config.h"
#include "ui/notice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStackedLayout>

namespace kestrolan {

using namespace std::chrono_literals;

namespace {

constexpr auto splashMinimum = 1500ms;
constexpr auto firstRetry = 1s;
constexpr auto longestRetry = 30s;

QString describe(const DeviceMe& me, const CallsController* controller)
{
    QStringList lines { me.name + QStringLiteral(" · ") + me.projectName };
    if (me.locationName)
        lines << *me.locationName;
    if (me.forkliftName)
        lines << *me.forkliftName;
    if (me.operator_)
        lines << me.operator_->name;
    if (controller) {
        lines << QString();
        for (const Call& call : controller->calls())
            lines << call.callTypeName + QStringLiteral(" · ") + call.locationName;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Root::Root(RootServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_session(m_services.keyStore)
    , m_intro(m_services.preferences)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("root"));
    redraw();
}

Root::~Root()
{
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
    detach(_restore(), lcSession(), "restoring the session");
    if (!m_precached) {
        m_precached = true;
        LoadingSplash::precache();
        Q_EMIT firstFrameReady();
    }
}

QCoro::Task<> Root::_restore()
{
    QPointer self(this);
    Clock& clock = m_services.clock;
    const Clock::TimePoint started = clock.now();

    api().setBaseUrl(m_services.serverConfig.load());
    std::optional<QString> token;
    try {
        token = co_await m_session.load();
    } catch (const StoreError& failure) {
        // A key store that cannot be read leaves the device as if unpaired; pairing again
        // is the way out that the user can take.
        qCWarning(lcSession) << "The device token could not be read:" << failure.text();
    }
    if (!self)
        co_return;

    if (!token)
        m_showIntro = m_intro.shouldShow();
    else
        m_intro.markSeen();

    if (token) {
        // A paired kiosk must not present itself as unpaired after a server hiccup at boot:
        // it stays on the splash and tries again, with the token kept, until the server
        // answers.
        auto wait = std::chrono::milliseconds(firstRetry);
        for (;;) {
            Opened opened = Opened::unavailable;
            try {
                opened = co_await openSession(*token);
            } catch (const StoreError&) {
                throw;
            } catch (...) {
                qCWarning(lcSession) << "Reading the device record at start failed:"
                                     << describeFailure(std::current_exception());
            }
            if (!self)
                co_return;
            if (opened == Opened::unpaired)
                co_await _unpair();
            if (opened != Opened::unavailable)
                break;
            m_offline = true;
            redraw();
            co_await delay(clock, wait);
            if (!self)
                co_return;
            wait = std::min<std::chrono::milliseconds>(wait * 2, longestRetry);
        }
        m_offline = false;
    }

    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - started);
    if (shown < splashMinimum)
        co_await delay(clock, splashMinimum - shown);
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

QCoro::Task<Root::Opened> Root::openSession(QString token)
{
    QPointer self(this);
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
    if (refusal)
        co_return *refusal == 401 ? Opened::unpaired
            : *refusal >= 500     ? Opened::unavailable
                                  : Opened::refused;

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
    connect(controller, &CallsController::changed, this, &Root::redraw);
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
    QPointer self(this);
    const Opened opened = co_await openSession(token);
    if (self && opened == Opened::unpaired)
        co_await _unpair();
}

QCoro::Task<> Root::_paired(QString token)
{
    QPointer self(this);
    m_services.serverConfig.save(api().baseUrl());
    co_await m_session.save(token);
    if (self)
        co_await _open(token);
}

QCoro::Task<> Root::_refreshMe()
{
    QPointer self(this);
    std::optional<DeviceMe> me;
    bool unauthorized = false;
    try {
        me = co_await api().me();
    } catch (const ApiException& failure) {
        qCWarning(lcSession) << "Re-reading the device record was refused:" << failure.status
                             << failure.code;
        unauthorized = failure.status == 401;
    }
    if (!self)
        co_return;
    if (unauthorized) {
        co_await _unpair();
    } else if (me && m_callsController) {
        // A reply that lands after the device was unpaired must not bring back half a session.
        m_me = std::move(me);
        redraw();
    }
}

QCoro::Task<> Root::_unpair()
{
    QPointer self(this);
    co_await m_session.clear();
    if (!self)
        co_return;
    disposeController(m_callsController);
    api().setToken(std::nullopt);
    m_me.reset();
    m_callsController = nullptr;
    redraw();
}

QCoro::Task<> Root::_signOut()
{
    QPointer self(this);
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
    QPointer self(this);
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
            if (self)
                co_await _unpair();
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
    if (!m_me)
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
    case ScreenChoice::Kind::splash:
        return new LoadingSplash(this);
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
    case ScreenChoice::Kind::operatorLogin:
        return new PlaceholderScreen(QStringLiteral("operatorLoginScreen"), this);
    case ScreenChoice::Kind::forklift:
        return new PlaceholderScreen(QStringLiteral("forkliftScreen"), this);
    case ScreenChoice::Kind::board:
        return new PlaceholderScreen(QStringLiteral("boardScreen"), this);
    }
    Q_UNREACHABLE();
}

void Root::redraw()
{
    const ScreenChoice choice = screenChoice();
    if (choice != m_shown || !m_screen) {
        QWidget* next = makeScreen(choice.kind);
        m_stack->addWidget(next);
        m_stack->setCurrentWidget(next);
        if (m_screen)
            m_screen->deleteLater();
        m_screen = next;
        m_shown = choice;
    }
    if (auto* splash = qobject_cast<LoadingSplash*>(m_screen))
        splash->setOffline(m_offline);
    else if (auto* location = qobject_cast<LocationScreen*>(m_screen))
        location->setDevice(*m_me, m_callsController);
    else if (auto* placeholder = qobject_cast<PlaceholderScreen*>(m_screen))
        placeholder->setDetails(m_me && m_callsController
                ? describe(*m_me, m_callsController)
                : texts().serverLabel(ServerConfig::label(api().baseUrl())));
}

} // namespace kestrolan
