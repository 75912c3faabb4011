#pragma once

#include "api/models.h"
#include "calls/call_queue.h"
#include "platform/clock.h"
#include "session/device_work.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kestrolan {

class ApiClient;
class Realtime;

// Keeps the facility's active calls current on location and forklift devices: fetched at
// start, every 30 s, after every realtime event and whenever a screen asks, with at most one
// fetch in flight. `changed()` tells the screens to redraw, also after a failed fetch. Holds
// the station's calls on their way (`queue()`), which any answer of the server sends on.
class CallsController : public DeviceWork {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds refreshPeriod { 30 };

    // Nothing starts here. `onOffered` may be empty (devices that do not alert).
    CallsController(ApiClient& api, std::unique_ptr<Realtime> realtime,
        std::function<void()> onOffered, std::function<void()> onOperatorRequired,
        Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~CallsController() override;

    // Listens to the channel, connects it, starts the timer and fetches once.
    void start() override;
    // Refreshes, without waiting: a tablet that slept may have missed events.
    void resumed() override;
    // Completes when the fetch it started has finished, or at once when a running fetch will
    // fetch once more for it. Never fails: a failure keeps the list and still notifies.
    QCoro::Task<> refresh();
    // Completes once a list fetched after this call has arrived or failed, or the controller has
    // stopped. What a screen waits for after its own request: unlike `refresh()`, it does not
    // return while an older fetch runs, so the list shown afterwards contains what the request
    // did and the screen can clear its busy mark without showing a stale list. Yields whether
    // that list came (false when its fetch failed or the controller stopped).
    QCoro::Task<bool> refreshed();
    // Stops the timer and the channel. A fetch still running completes without notifying.
    void dispose() override;
    // Disposes the current channel and, once started, listens to `realtime` instead: the way
    // back after the server refused the old one.
    void replaceChannel(std::unique_ptr<Realtime> realtime) override;

    const std::vector<Call>& calls() const { return m_calls; }
    bool connected() const override { return m_connected; }
    ApiClient& api() const { return m_api; }
    CallQueue& queue() const { return *m_queue; }
    const std::function<void()>& onOperatorRequired() const { return m_onOperatorRequired; }

Q_SIGNALS:
    // A fetch ended, or the controller stopped: `refreshed()` looks whether its list has come.
    void settled();

private:
    void listen();
    void onChange(const QString& name);
    void notify();

    ApiClient& m_api;
    std::unique_ptr<Realtime> m_realtime;
    std::function<void()> m_onOffered;
    std::function<void()> m_onOperatorRequired;
    std::unique_ptr<Timer> m_timer;
    std::vector<Call> m_calls;
    quint64 m_fetchesStarted = 0;
    quint64 m_fetchesEnded = 0;
    // The number, in start order, of the last fetch whose list came.
    quint64 m_lastListed = 0;
    bool m_connected = false;
    bool m_busy = false;
    bool m_again = false;
    bool m_started = false;
    bool m_disposed = false;
    // Last, so that it goes first: its requests reach back into this controller.
    std::unique_ptr<CallQueue> m_queue;
};

} // namespace kestrolan
