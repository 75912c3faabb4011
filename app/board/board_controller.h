#pragma once

#include "api/board_data.h"
#include "api/models.h"
#include "platform/clock.h"
#include "session/device_work.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrolan {

class ApiClient;
class Realtime;

// Keeps a board's snapshot of the facility current: fetched at start, every 20 s and after
// every event of the board's own realtime channel, with at most one fetch in flight and any
// number of requests meanwhile collapsed into one more. Announces the newest call that has
// just been raised and, every 60 s, the calls that have waited too long. A failed fetch keeps
// the last snapshot and is stored in `error()` until a fetch succeeds.
class BoardController : public DeviceWork {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds refreshPeriod { 20 };
    static constexpr std::chrono::seconds lateCheckPeriod { 60 };

    using MakeRealtime
        = std::function<std::unique_ptr<Realtime>(const QString& baseUrl, const QString& token)>;

    // Nothing starts here. `makeRealtime` builds the board's channel from the API client's
    // address and token, at start and again after the server refused or ended a channel.
    BoardController(ApiClient& api, MakeRealtime makeRealtime, Clock& clock = Clock::system(),
        QObject* parent = nullptr);
    ~BoardController() override;

    // Opens the channel and listens to it, starts both timers and fetches once. Called once.
    void start() override;
    // Nothing: the board refreshes every 20 s and on every event, awake or not.
    void resumed() override { }
    // Completes when the fetch it started (and any repeat it triggered) has ended, or at once
    // when a running fetch will fetch once more for it. Never fails.
    QCoro::Task<> refresh();
    // Stops the timers and the channel. A fetch still running changes nothing when it ends.
    void dispose() override;
    // The board reopens a refused channel itself, at its next periodic refresh; this takes a
    // channel made elsewhere all the same.
    void replaceChannel(std::unique_ptr<Realtime> realtime) override;

    // The pending calls of the snapshot that have waited at least `lateAfterMinutes` whole
    // minutes, in snapshot order.
    std::vector<Call> late() const;

    const std::optional<BoardData>& data() const { return m_data; }
    bool connected() const override { return m_connected; }
    // The failure of the last fetch; null after a successful one.
    std::exception_ptr error() const { return m_error; }

Q_SIGNALS:
    // A call has just been raised: the newest of the pending calls that the previous snapshot
    // did not have. Never for the first snapshot.
    void newCall(const kestrolan::Call& call);
    // Every 60 s while any call is late: all of them.
    void lateCalls(const std::vector<kestrolan::Call>& calls);

private:
    void listen(std::unique_ptr<Realtime> realtime);
    void closeChannel();
    void onRefreshTick();
    void checkLate();
    // Takes a fetched snapshot; yields the call to announce, if any.
    std::optional<Call> take(BoardData data);
    void notify();

    ApiClient& m_api;
    MakeRealtime m_makeRealtime;
    Clock& m_clock;
    std::unique_ptr<Realtime> m_realtime;
    std::unique_ptr<Timer> m_refreshTimer;
    std::unique_ptr<Timer> m_lateTimer;
    std::optional<BoardData> m_data;
    std::exception_ptr m_error;
    QSet<QString> m_seenIds;
    bool m_first = true;
    bool m_connected = false;
    bool m_channelEnded = false;
    bool m_busy = false;
    bool m_again = false;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace kestrolan
