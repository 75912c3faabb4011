#pragma once

#include "api/api_client.h"

#include <QStringList>

#include <exception>
#include <vector>

namespace kestrolan::test {

// Stands in for the server where a test decides when each fetch ends: a fetch of the active
// calls or of the board waits until the test answers it with `succeed` or `fail`.
class ScriptedApi : public ApiClient {
    Q_OBJECT
public:
    // `log`, when given, gets "fetch" for each fetch, in order with the test's own entries.
    explicit ScriptedApi(QStringList* log = nullptr);
    // A fetch still waiting when the test ends fails, so that no coroutine is left behind.
    ~ScriptedApi() override;

    QCoro::Task<std::vector<Call>> activeCalls() override;
    QCoro::Task<BoardData> board() override;

    void succeed(std::vector<Call> calls);
    void succeed(BoardData data);
    void fail(std::exception_ptr failure);
    // The fetch has seen its answer (the signal reaches it queued).
    bool settled() const { return m_answered == m_sent; }

    int fetches = 0;
    bool pending = false;

Q_SIGNALS:
    void finished();

private:
    template <typename T> QCoro::Task<T> fetch(T ScriptedApi::*result);
    void answer();

    QStringList* m_log;
    int m_sent = 0;
    int m_answered = 0;
    std::vector<Call> m_calls;
    BoardData m_board;
    std::exception_ptr m_failure;
};

} // namespace kestrolan::test
