#include "session/device_session.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "platform/alive.h"
#include "platform/clock.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "platform/wake.h"
#include "server/server_config.h"
#include "session/device_work.h"
#include "session/push.h"

namespace kestrolan {

using namespace std::chrono_literals;

namespace {

constexpr auto splashMinimum = 1500ms;
constexpr auto firstRetry = 1s;
constexpr auto longestRetry = 30s;
constexpr auto channelFirstRetry = 5s;
constexpr auto channelLongestRetry = 60s;

} // namespace

DeviceSession::DeviceSession(SessionServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_session(m_services.keyStore)
    , m_intro(m_services.preferences)
    , m_retry(m_services.clock.createTimer())
    , m_channelRetry(m_services.clock.createTimer())
{
    connect(&api(), &ApiClient::unauthorized, this, &DeviceSession::onUnauthorized);
}

DeviceSession::~DeviceSession()
{
    // Ends every wait of the session's coroutines; they see it closing and stop.
    m_closing = true;
    Q_EMIT closing();
    disposeWork(m_work);
}

CallsController* DeviceSession::callsController() const
{
    return qobject_cast<CallsController*>(m_work);
}

QCoro::Task<> DeviceSession::_restore()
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
    Q_EMIT changed();
}

QCoro::Task<> DeviceSession::openUntilAnswered(std::optional<QString> token)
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
        Q_EMIT changed();
        // A whole hall that lost power comes back at once: the attempts are spread.
        co_await sleep(*m_retry, spread(wait));
        if (!self)
            co_return;
        wait = std::exchange(m_retrySooner, false)
            ? std::chrono::milliseconds(firstRetry)
            : std::min<std::chrono::milliseconds>(wait * 2, longestRetry);
    }
    m_offline = false;
    m_wayOut = false;
}

std::chrono::milliseconds DeviceSession::spread(std::chrono::milliseconds wait) const
{
    // ±20 %.
    return std::chrono::milliseconds(
        qRound64(double(wait.count()) * (0.8 + 0.4 * m_services.random.next())));
}

QCoro::Task<> DeviceSession::sleep(Timer& timer, std::chrono::milliseconds duration)
{
    Wake woken;
    woken.on(&timer, &Timer::timeout);
    woken.on(this, &DeviceSession::closing);
    timer.start(duration);
    co_await woken.wait();
}

QCoro::Task<DeviceSession::Opened> DeviceSession::openSession(QString token)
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

    const QPointer<DeviceSession> weak(this);
    std::unique_ptr<DeviceWork> made = m_services.makeWork(WorkContext {
        *me,
        api(),
        token,
        m_services.clock,
        m_services.makeRealtime,
        [weak]() {
            if (weak && !weak->isClosing())
                detach(weak->_refreshMe(), lcSession(), "re-reading the device record");
        },
    });
    DeviceWork* work = made.release();
    work->setParent(this);
    connect(work, &DeviceWork::changed, this, [this, work] {
        if (work->connected())
            m_channelAttempts = 0;
        Q_EMIT changed();
    });
    connect(work, &DeviceWork::channelRefused, this, [this, work] {
        detach(onChannelRefused(work), lcRealtime(), "answering a refused channel");
    });
    m_me = std::move(me);
    m_work = work;
    // Started once it is the session's: whatever it announces finds the session open.
    work->start();
    Q_EMIT changed();
    Push::clear();
    _registerPush();
    co_return Opened::session;
}

QCoro::Task<> DeviceSession::_open(QString token)
{
    const Alive self(this);
    const Opened opened = co_await openSession(token);
    if (self && opened == Opened::unpaired)
        co_await _unpair(token);
}

QCoro::Task<> DeviceSession::_paired(QString token)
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
    Q_EMIT changed();
}

QCoro::Task<> DeviceSession::_refreshMe()
{
    const std::optional<QString> token = api().token();
    if (token)
        co_await rereadFor(*token);
}

QCoro::Task<> DeviceSession::rereadFor(QString token)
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
    } else if (me && m_work && api().token() == token) {
        // A reply that lands after the device was unpaired, or paired anew, must not bring
        // back half a session or the record of another one.
        m_me = std::move(me);
        Q_EMIT changed();
    }
}

void DeviceSession::onUnauthorized(const QString& token)
{
    // Any refused request means the device may have been removed; the record decides. Before
    // a session is open, and while a re-read runs, the record's own answer does that already.
    if (!m_work || m_rereads > 0 || api().token() != token)
        return;
    detach(rereadFor(token), lcSession(), "checking the device after a refusal");
}

QCoro::Task<> DeviceSession::onChannelRefused(QPointer<DeviceWork> work)
{
    const Alive self(this);
    const std::optional<QString> token = api().token();
    if (!token || work != m_work)
        co_return;
    co_await rereadFor(*token);
    if (!self || !work || work != m_work || api().token() != token)
        co_return;
    // Still paired: the refusal was the server's passing state. A new channel follows after a
    // delay that grows with each refusal, spread so that a whole facility does not come at once.
    const auto grown = channelFirstRetry * (1 << std::min(m_channelAttempts, 4));
    ++m_channelAttempts;
    const auto wait = std::min<std::chrono::milliseconds>(spread(grown), channelLongestRetry);
    qCWarning(lcRealtime) << "A new channel follows in" << wait.count() << "ms";
    co_await sleep(*m_channelRetry, wait);
    if (!self || !work || work != m_work || api().token() != token)
        co_return;
    work->replaceChannel(m_services.makeRealtime(api().baseUrl(), *token));
}

QCoro::Task<> DeviceSession::_unpair(QString token)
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
    disposeWork(m_work);
    api().setToken(std::nullopt);
    m_me.reset();
    m_work = nullptr;
    Q_EMIT changed();
}

QCoro::Task<> DeviceSession::_signOut()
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
    if (self && !failure)
        co_await refreshCalls();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> DeviceSession::_signedIn()
{
    const Alive self(this);
    co_await _refreshMe();
    if (self)
        co_await refreshCalls();
}

QCoro::Task<> DeviceSession::refreshCalls()
{
    // The list depends on who is signed in; a list fetched before the change is stale.
    if (CallsController* calls = callsController())
        co_await calls->refresh();
}

QCoro::Task<> DeviceSession::reopen(QString token)
{
    const Alive self(this);
    const QPointer<DeviceWork> previous = m_work;
    co_await _open(token);
    if (self && previous && previous != m_work)
        disposeWork(previous);
}

QCoro::Task<> DeviceSession::disconnectDevice(std::optional<QString> token)
{
    const Alive self(this);
    try {
        co_await api().disconnect();
    } catch (...) {
        // The device forgets its token even when the server did not hear about it.
        qCWarning(lcSession) << "The server was not told of the disconnect:"
                             << describeFailure(std::current_exception());
    }
    if (self && token)
        co_await _unpair(*token);
}

void DeviceSession::useServer(const QString& baseUrl)
{
    api().setBaseUrl(baseUrl);
    // The next attempt goes to the new address at once, with the token kept.
    m_retrySooner = true;
    if (m_retry->isActive())
        m_retry->start(std::chrono::milliseconds(0));
}

void DeviceSession::_serverChanged(const QString& baseUrl)
{
    api().setBaseUrl(baseUrl);
    Q_EMIT changed();
}

void DeviceSession::introDone()
{
    try {
        m_intro.markSeen();
    } catch (const StoreError& failure) {
        // Seeing the introduction once more is all a failed write costs.
        qCWarning(lcSession) << "The introduction could not be marked as seen:" << failure.text();
    }
    m_showIntro = false;
    Q_EMIT changed();
}

void DeviceSession::resumed()
{
    if (!m_me)
        return;
    Push::clear();
    if (m_work)
        m_work->resumed();
}

void DeviceSession::disposeWork(DeviceWork* work)
{
    if (!work)
        return;
    work->dispose();
    work->deleteLater();
}

} // namespace kestrolan
