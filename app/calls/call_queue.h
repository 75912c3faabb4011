#pragma once

#include "api/models.h"
#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kestrolan {

class ApiClient;

// A station's calls on their way to the server, at most one per call type. A call is sent as
// `sendCall` sends it; when the network lost it on every repeat it waits here instead of
// failing, and goes again with the same `clientRequestId` as soon as the server answers
// (`serverAnswered`), so the press is neither lost nor made twice. A waiting call is probed for
// on a growing pause, can be withdrawn, and is dropped after `keepFor`. Held in memory only: a
// restart forgets what waits.
class CallQueue : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes keepFor { 10 };
    // The pause before the first probe of a server that does not answer; it doubles up to
    // `longestProbe`.
    static constexpr std::chrono::seconds firstProbe { 5 };
    static constexpr std::chrono::seconds longestProbe { 60 };

    enum class State {
        // Its request is on the way (or a list showing the made call is awaited).
        sending,
        // Lost on the way; it goes again when the server answers.
        waiting,
    };

    // `probe` asks the server for anything whose answer comes back as `serverAnswered`;
    // `listed` completes once a list fetched after it was called has come (or failed).
    CallQueue(ApiClient& api, Clock& clock, std::function<void()> probe,
        std::function<QCoro::Task<bool>()> listed, QObject* parent = nullptr);
    ~CallQueue() override;

    // Starts sending a call of `callTypeId`; does nothing while one of that type is here.
    void send(const QString& callTypeId, const QString& clientRequestId,
        std::optional<QString> targetLocationId);
    std::optional<State> stateOf(const QString& callTypeId) const;
    // The id the server will know the call of `callTypeId` by, while it is here.
    std::optional<QString> requestIdOf(const QString& callTypeId) const;
    // Takes the call of `callTypeId` back. One that is on the way already is cancelled on the
    // server if it was made there.
    void withdraw(const QString& callTypeId);
    // The server answered something: every waiting call goes again now.
    void serverAnswered();
    // Forgets every call without a word and takes no more: the session ended.
    void clear();

Q_SIGNALS:
    // A call joined, changed its state or left.
    void changed();
    // The call of `callTypeId` was made, and a list fetched after it has come.
    void sent(const QString& callTypeId);
    // The server refused the call of `callTypeId`; it is not sent again.
    void failed(const QString& callTypeId, const std::exception_ptr& failure);
    // The call of `callTypeId` waited `keepFor` without reaching the server and was dropped;
    // `failure` is an `UnsentCallError`.
    void dropped(const QString& callTypeId, const std::exception_ptr& failure);

private:
    struct Entry {
        QString clientRequestId;
        std::optional<QString> targetLocationId;
        Clock::SteadyPoint since;
        State state = State::sending;
        bool withdrawn = false;
    };

    QCoro::Task<> _send(QString callTypeId);
    // The entry of `callTypeId` still belongs to the request `clientRequestId`.
    Entry* entryOf(const QString& callTypeId, const QString& clientRequestId);
    bool anyWaiting() const;
    // Takes the entry out; the expiry and the probes follow what is left.
    void leave(const QString& callTypeId);
    void drop(const QString& callTypeId);
    void armProbe();
    void armExpiry();
    void expire();

    ApiClient& m_api;
    Clock& m_clock;
    std::function<void()> m_probe;
    std::function<QCoro::Task<bool>()> m_listed;
    std::unique_ptr<Timer> m_probeTimer;
    std::unique_ptr<Timer> m_expiryTimer;
    std::map<QString, Entry> m_entries;
    int m_probes = 0;
    bool m_cleared = false;
};

} // namespace kestrolan
