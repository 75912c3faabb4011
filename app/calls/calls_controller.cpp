/*
 * Runs the active-call list of one device. The timer, the realtime events and the screens all go
 * through `refresh()`, which lets one fetch run at a time and turns requests made meanwhile into
 * one more round through `m_again`. Fetches are numbered as they start, so `refreshed()` can wait
 * on `settled()` until one started after its call has ended. Each list that comes, and each
 * connect of the channel, tells the queue that the server answered, which sends its waiting calls
 * again.
 */
#include "calls/calls_controller.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/call_rules.h"
#include "errors/errors.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "platform/wake.h"

#include <QPointer>

namespace kestrolan {

CallsController::CallsController(ApiClient& api, std::unique_ptr<Realtime> realtime,
    std::function<void()> onOffered, std::function<void()> onOperatorRequired, Clock& clock,
    QObject* parent)
    : DeviceWork(parent)
    , m_api(api)
    , m_realtime(std::move(realtime))
    , m_onOffered(std::move(onOffered))
    , m_onOperatorRequired(std::move(onOperatorRequired))
    , m_timer(clock.createTimer())
    , m_queue(std::make_unique<CallQueue>(
          api, clock, [this] { refresh(); }, [this] { return refreshed(); }))
{
    connect(m_timer.get(), &Timer::timeout, this, [this] { refresh(); });
    connect(m_queue.get(), &CallQueue::changed, this, &CallsController::notify);
    // Of the queue's failures, only the refusal for want of a driver is acted on here.
    connect(m_queue.get(), &CallQueue::failed, this,
        [this](const QString&, const std::exception_ptr& failure) {
            if (needsOperator(failure) && m_onOperatorRequired && !m_disposed)
                m_onOperatorRequired();
        });
}

CallsController::~CallsController()
{
    // `dispose()` returns at once when it already ran, so an earlier dispose is harmless here.
    dispose();
}

void CallsController::start()
{
    // Starts at most once, and never after `dispose()`.
    if (m_started || m_disposed)
        return;
    m_started = true;
    listen();
    m_timer->start(refreshPeriod, Timer::Mode::periodic);
    refresh();
}

void CallsController::resumed()
{
    detach(refresh(), lcCalls(), "refreshing the calls on resume");
}

void CallsController::replaceChannel(std::unique_ptr<Realtime> realtime)
{
    if (m_disposed)
        return;
    // The old channel's signals to this controller are cut before it is disposed, so its last
    // events cannot reach `onChange` or change `m_connected`.
    m_realtime->disconnect(this);
    m_realtime->dispose();
    m_realtime = std::move(realtime);
    // Before `start()` the new channel is only kept; `start()` listens to it.
    if (m_started)
        listen();
}

void CallsController::listen()
{
    connect(m_realtime.get(), &Realtime::connected, this, [this](bool up) {
        m_connected = up;
        notify();
        if (up && !m_disposed)
            m_queue->serverAnswered();
    });
    connect(m_realtime.get(), &Realtime::changes, this, &CallsController::onChange);
    connect(m_realtime.get(), &Realtime::refused, this, &CallsController::channelRefused);
    m_realtime->connect();
}

void CallsController::onChange(const QString& name)
{
    if (name == QLatin1String("call.offered") && m_onOffered) {
        // `m_onOffered` may end up destroying this controller, so nothing is touched if it did.
        QPointer self(this);
        m_onOffered();
        if (!self)
            return;
    }
    refresh();
}

QCoro::Task<> CallsController::refresh()
{
    if (m_disposed)
        co_return;
    // A fetch is running: it will go one more round for this request, and this call completes at
    // once.
    if (m_busy) {
        m_again = true;
        co_return;
    }
    m_busy = true;
    QPointer self(this);
    bool operatorRequired = false;
    try {
        for (;;) {
            m_again = false;
            // Numbered before the await, so `refreshed()` can tell a fetch started before its call
            // from one started after it.
            const quint64 fetch = ++m_fetchesStarted;
            std::vector<Call> calls = co_await m_api.activeCalls();
            if (!self)
                co_return;
            ++m_fetchesEnded;
            // Stopped during the fetch: the list is thrown away without notifying.
            if (m_disposed) {
                m_busy = false;
                co_return;
            }
            m_calls = std::move(calls);
            m_lastListed = fetch;
            notify();
            if (!self)
                co_return;
            m_queue->serverAnswered();
            if (!self)
                co_return;
            // `m_busy` stays true when one more round is due, so no second loop can start between
            // `settled()` and that round. `settled()` is emitted for each round so that waiters
            // look again.
            const bool more = m_again && !m_disposed;
            m_busy = more;
            Q_EMIT settled();
            if (!self || !more)
                co_return;
        }
    } catch (const ApiException& refusal) {
        qCWarning(lcCalls) << "Refreshing the active calls was refused:" << refusal.status
                           << refusal.code;
        operatorRequired = needsOperator(std::current_exception());
    } catch (...) {
        // A failure only ends this round; the next tick or event tries again.
        qCWarning(lcCalls) << "Refreshing the active calls failed:"
                           << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    // A failed fetch counts as ended too, but `m_lastListed` does not move, so a `refreshed()`
    // waiting on it yields false.
    ++m_fetchesEnded;
    if (operatorRequired && m_onOperatorRequired && !m_disposed) {
        m_onOperatorRequired();
        if (!self)
            co_return;
    }
    notify();
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT settled();
}

QCoro::Task<bool> CallsController::refreshed()
{
    if (m_disposed)
        co_return false;
    // The running fetch may have left before the request it follows was answered.
    const quint64 wanted = m_fetchesStarted + 1;
    // With fetch 4 running, `wanted` is 5. When nothing runs, this call starts fetch 5 itself and
    // yields whether that fetch's list came.
    if (!m_busy) {
        QPointer self(this);
        co_await refresh();
        co_return self&& m_lastListed >= wanted;
    }
    // The running loop is asked for one more round. The wait ends when fetch `wanted` has ended or
    // when the loop stopped without starting it (a failure ends the loop), which then yields
    // false.
    m_again = true;
    while (!m_disposed && m_busy && m_fetchesEnded < wanted) {
        Wake woken;
        woken.on(this, &CallsController::settled);
        co_await woken.wait();
    }
    co_return !m_disposed && m_lastListed >= wanted;
}

void CallsController::dispose()
{
    if (m_disposed)
        return;
    // Set first, so any callback reached from the steps below already sees the controller as
    // stopped.
    m_disposed = true;
    if (m_realtime) {
        m_realtime->disconnect(this);
        m_realtime->dispose();
    }
    m_timer->stop();
    m_queue->clear();
    // Nothing more will come for those who wait for a list.
    Q_EMIT settled();
    // The connections are cut only after the last `settled()`, so its waiters still receive it.
    disconnect(this, &CallsController::settled, nullptr, nullptr);
    disconnect(this, &CallsController::changed, nullptr, nullptr);
    disconnect(this, &CallsController::channelRefused, nullptr, nullptr);
}

void CallsController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kestrolan
