/*
 * Each fetch logs itself, counts, sets `pending` and suspends on a Wake tied to `finished`.
 * `succeed` or `fail` stores the answer and emits `finished`. The resumed fetch then rethrows a
 * stored failure or hands back the stored result. The destructor fails any fetch still pending.
 */
#include "support/scripted_api.h"

#include "errors/errors.h"
#include "platform/wake.h"

#include <QTest>

#include <utility>

namespace kestrolan::test {

ScriptedApi::ScriptedApi(QStringList* log)
    : m_log(log)
{
}

ScriptedApi::~ScriptedApi()
{
    if (pending)
        fail(std::make_exception_ptr(ConnectionError(QStringLiteral("the test ended"))));
}

template <typename T> QCoro::Task<T> ScriptedApi::fetch(T ScriptedApi::*result)
{
    if (m_log)
        *m_log << QStringLiteral("fetch");
    ++fetches;
    pending = true;
    Wake answered;
    answered.on(this, &ScriptedApi::finished);
    co_await answered.wait();
    ++m_answered;
    // std::exchange clears the stored failure, so the next fetch does not rethrow it.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    // Moving the result out leaves the member at its default, so a later fetch never returns an
    // old answer.
    co_return std::exchange(this->*result, {});
}

QCoro::Task<std::vector<Call>> ScriptedApi::activeCalls()
{
    return fetch(&ScriptedApi::m_calls);
}

QCoro::Task<BoardData> ScriptedApi::board()
{
    return fetch(&ScriptedApi::m_board);
}

void ScriptedApi::succeed(std::vector<Call> calls)
{
    m_calls = std::move(calls);
    answer();
}

void ScriptedApi::succeed(BoardData data)
{
    m_board = std::move(data);
    answer();
}

void ScriptedApi::fail(std::exception_ptr failure)
{
    m_failure = std::move(failure);
    answer();
}

void ScriptedApi::answer()
{
    // Answering when no fetch waits fails the test, so `succeed` and `fail` must each follow a
    // fetch.
    QVERIFY(pending);
    pending = false;
    ++m_sent;
    Q_EMIT finished();
}

} // namespace kestrolan::test
