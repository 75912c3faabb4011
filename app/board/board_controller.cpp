#include "board/board_controller.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "platform/detach.h"
#include "platform/log.h"

#include <QPointer>

namespace kestrolan {

BoardController::BoardController(
    ApiClient& api, MakeRealtime makeRealtime, Clock& clock, QObject* parent)
    : DeviceWork(parent)
    , m_api(api)
    , m_makeRealtime(std::move(makeRealtime))
    , m_clock(clock)
    , m_refreshTimer(clock.createTimer())
    , m_lateTimer(clock.createTimer())
{
    connect(m_refreshTimer.get(), &Timer::timeout, this, &BoardController::onRefreshTick);
    connect(m_lateTimer.get(), &Timer::timeout, this, &BoardController::checkLate);
}

BoardController::~BoardController()
{
    dispose();
}

void BoardController::start()
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    listen(m_makeRealtime(m_api.baseUrl(), m_api.token().value_or(QString())));
    m_refreshTimer->start(refreshPeriod, Timer::Mode::periodic);
    m_lateTimer->start(lateCheckPeriod, Timer::Mode::periodic);
    detach(refresh(), lcBoard(), "refreshing the board");
}

void BoardController::replaceChannel(std::unique_ptr<Realtime> realtime)
{
    // Before the start there is nothing to replace: the start opens the board's own channel.
    if (m_disposed || !m_started)
        return;
    closeChannel();
    if (m_connected) {
        m_connected = false;
        notify();
    }
    listen(std::move(realtime));
}

void BoardController::listen(std::unique_ptr<Realtime> realtime)
{
    m_realtime = std::move(realtime);
    m_channelEnded = false;
    connect(m_realtime.get(), &Realtime::connected, this, [this](bool up) {
        m_connected = up;
        notify();
    });
    connect(m_realtime.get(), &Realtime::changes, this,
        [this] { detach(refresh(), lcBoard(), "refreshing the board"); });
    connect(m_realtime.get(), &Realtime::refused, this, [this] {
        qCWarning(lcBoard) << "The server refused or ended the board's realtime channel; a new "
                              "one is opened at the next periodic refresh";
        m_channelEnded = true;
    });
    m_realtime->connect();
}

void BoardController::closeChannel()
{
    if (!m_realtime)
        return;
    m_realtime->disconnect(this);
    m_realtime->dispose();
    m_realtime.reset();
}

void BoardController::onRefreshTick()
{
    // A channel the server refused or ended never comes back by itself; without a new one the
    // board would stay offline and learn of new calls only every 20 s.
    if (m_channelEnded)
        replaceChannel(m_makeRealtime(m_api.baseUrl(), m_api.token().value_or(QString())));
    detach(refresh(), lcBoard(), "refreshing the board");
}

QCoro::Task<> BoardController::refresh()
{
    if (m_disposed)
        co_return;
    if (m_busy) {
        m_again = true;
        co_return;
    }
    m_busy = true;
    QPointer self(this);
    std::exception_ptr failure;
    try {
        do {
            m_again = false;
            BoardData data = co_await m_api.board();
            if (!self || m_disposed)
                co_return;
            const std::optional<Call> announce = take(std::move(data));
            notify();
            if (!self)
                co_return;
            if (announce && !m_disposed) {
                Q_EMIT newCall(*announce);
                if (!self)
                    co_return;
            }
        } while (m_again && !m_disposed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return;
    m_busy = false;
    if (failure) {
        // Not retried at once: the next tick or event tries again, with the snapshot kept.
        qCWarning(lcBoard) << "Refreshing the board failed:" << describeFailure(failure);
        m_error = failure;
        notify();
    }
}

std::optional<Call> BoardController::take(BoardData data)
{
    // The newest pending call that the last snapshot did not list; of calls raised at the same
    // moment, the first in the snapshot.
    std::optional<Call> newest;
    QSet<QString> ids;
    for (const Call& call : data.calls) {
        ids.insert(call.id);
        if (call.status == CallStatus::pending && !m_seenIds.contains(call.id)
            && (!newest || call.createdAt > newest->createdAt))
            newest = call;
    }
    m_seenIds = std::move(ids);
    m_data = std::move(data);
    m_error = nullptr;
    if (std::exchange(m_first, false))
        return std::nullopt;
    return newest;
}

std::vector<Call> BoardController::late() const
{
    std::vector<Call> result;
    if (!m_data)
        return result;
    // In microseconds, the unit of the server's times: nanoseconds would overflow for a
    // timestamp a few centuries away.
    const Timestamp now = std::chrono::time_point_cast<std::chrono::microseconds>(m_clock.now());
    const std::chrono::minutes threshold { m_data->lateAfterMinutes };
    for (const Call& call : m_data->calls) {
        if (call.status == CallStatus::pending
            && std::chrono::duration_cast<std::chrono::minutes>(now - call.createdAt) >= threshold)
            result.push_back(call);
    }
    return result;
}

void BoardController::checkLate()
{
    std::vector<Call> calls = late();
    if (!calls.empty())
        Q_EMIT lateCalls(calls);
}

void BoardController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    closeChannel();
    m_refreshTimer->stop();
    m_lateTimer->stop();
    disconnect(this, &BoardController::changed, nullptr, nullptr);
    disconnect(this, &BoardController::newCall, nullptr, nullptr);
    disconnect(this, &BoardController::lateCalls, nullptr, nullptr);
}

void BoardController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kestrolan
