/*
 * Implements the fake server. Each operation records its arguments, then passes its name through
 * answer, which logs the request, waits while the operation is held until released fires, throws
 * the next queued failure and then fails if unreachable is set. Reply values are copied from
 * public fields, so one setup serves repeated fetches. refuse copies the real client's 401
 * handling by emitting unauthorized with the token the request carried. The destructor marks
 * closing and releases, so held requests end with a connection error instead of staying suspended.
 */
#include "support/fake_api.h"

#include "errors/errors.h"
#include "platform/wake.h"

namespace kestrolan::test {

FakeApi::~FakeApi()
{
    // Requests still held when the test ends fail, so that no coroutine is left behind.
    m_closing = true;
    release();
}

void FakeApi::failNext(const QString& operation, std::exception_ptr failure)
{
    m_failures[operation].push_back(std::move(failure));
}

QCoro::Task<> FakeApi::answer(QString operation)
{
    // Read before any wait, so a 401 reports the token the request was sent with even if it
    // changed while held.
    const std::optional<QString> sentWith = token();
    // Logged before holding, so count sees requests that are still waiting.
    requests << operation;
    if (held.contains(operation)) {
        Wake releasedNow;
        releasedNow.on(this, &FakeApi::released);
        co_await releasedNow.wait();
        // Woken by the destructor: end with a connection error.
        if (m_closing)
            throw ConnectionError(QStringLiteral("the test ended"));
    }
    auto failures = m_failures.find(operation);
    // Queued failures are used one per request, oldest first; an empty queue lets the request
    // through.
    if (failures != m_failures.end() && !failures->empty()) {
        const std::exception_ptr failure = failures->front();
        failures->pop_front();
        refuse(failure, sentWith);
    }
    // Checked after the queued failures, so a queued failure is thrown first.
    if (unreachable)
        throw ConnectionError(QStringLiteral("the server is down"));
}

void FakeApi::refuse(const std::exception_ptr& failure, const std::optional<QString>& sentWith)
{
    // As the real client does: a 401 is announced, with the token the request carried,
    // before the operation fails with it.
    try {
        // Only an ApiException is inspected before being rethrown; any other exception leaves this
        // function unchanged.
        std::rethrow_exception(failure);
    } catch (const ApiException& refusal) {
        if (refusal.status == 401 && sentWith)
            Q_EMIT unauthorized(*sentWith);
        throw;
    }
}

QCoro::Task<DeviceMe> FakeApi::me()
{
    const std::optional<QString> sentWith = token();
    co_await answer(QStringLiteral("me"));
    if (meReplies.empty())
        throw ConnectionError(QStringLiteral("no reply scripted"));
    const auto reply = meReplies.front();
    // The last reply is never removed, so it answers every later request.
    if (meReplies.size() > 1)
        meReplies.pop_front();
    std::optional<DeviceMe> me;
    try {
        // A scripted reply may throw; refuse announces a 401 from it like one from answer and
        // never returns, so me is set past this point.
        me = reply();
    } catch (...) {
        refuse(std::current_exception(), sentWith);
    }
    co_return *me;
}

QCoro::Task<std::vector<Call>> FakeApi::activeCalls()
{
    co_await answer(QStringLiteral("activeCalls"));
    // g++ 12 moves a member named in co_return; a copy keeps the list for the next fetch.
    std::vector<Call> calls = active;
    co_return calls;
}

QCoro::Task<Call> FakeApi::createCall(
    QString callTypeId, QString clientRequestId, std::optional<QString> target)
{
    // Recorded before answer, so a held or failed request still appears in created.
    created.push_back({ callTypeId, clientRequestId, target });
    co_await answer(QStringLiteral("createCall"));
    Call made;
    // For client request id r1 the new call's id is made-r1.
    made.id = QStringLiteral("made-") + clientRequestId;
    co_return made;
}

QCoro::Task<Call> FakeApi::act(QString callId, QString action)
{
    actions << callId + QLatin1Char(':') + action;
    co_await answer(QStringLiteral("act"));
    co_return Call {};
}

QCoro::Task<Call> FakeApi::stationAction(QString callId, bool finish)
{
    actions << callId + (finish ? QStringLiteral(":finish") : QStringLiteral(":dismiss"));
    co_await answer(QStringLiteral("stationAction"));
    co_return Call {};
}

QCoro::Task<Operator> FakeApi::operatorLogin(
    std::optional<QString> cardNo, std::optional<QString> employeeNo, std::optional<QString> pin)
{
    logins.append({ cardNo, employeeNo, pin });
    co_await answer(QStringLiteral("operatorLogin"));
    co_return Operator {};
}

QCoro::Task<> FakeApi::operatorLogout()
{
    co_await answer(QStringLiteral("operatorLogout"));
}

QCoro::Task<SetupOptions> FakeApi::connectOptions(QString code, QString password)
{
    optionRequests.append({ code, password });
    co_await answer(QStringLiteral("connectOptions"));
    co_return options;
}

QCoro::Task<QString> FakeApi::connect(
    Assignment assignment, QString code, QString name, QString password, QString platform)
{
    connects.append({ assignment, code, name, password, platform });
    co_await answer(QStringLiteral("connect"));
    co_return pairingToken;
}

QCoro::Task<SetupOptions> FakeApi::settings(QString password)
{
    settingsPasswords << password;
    co_await answer(QStringLiteral("settings"));
    co_return options;
}

QCoro::Task<> FakeApi::updateAssignment(Assignment assignment, QString name, QString password)
{
    updates.append({ assignment, name, password });
    co_await answer(QStringLiteral("updateAssignment"));
}

QCoro::Task<> FakeApi::disconnect()
{
    co_await answer(QStringLiteral("disconnect"));
}

QCoro::Task<BoardData> FakeApi::board()
{
    co_await answer(QStringLiteral("board"));
    // Copied as in activeCalls, so the field keeps its value for later fetches.
    BoardData data = boardData;
    co_return data;
}

QCoro::Task<QByteArray> FakeApi::boardImage(QString version)
{
    // The version is part of the operation name, so a test can hold or fail one version's image,
    // such as boardImage:v2.
    co_await answer(QStringLiteral("boardImage:") + version);
    QByteArray bytes = boardImageBytes;
    co_return bytes;
}

} // namespace kestrolan::test
