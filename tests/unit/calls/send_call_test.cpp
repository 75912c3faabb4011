/*
 * Checks that sendCall keeps repeating a createCall lost to a dropped connection or a missing
 * reply head, sending the same request id and target each time, and stops at the first refusal or
 * unreadable reply. FakeApi hands the queued failures to successive createCall requests in order,
 * and ManualClock lets the test move time by exact amounts, so each pause from callRepeats can be
 * checked to the millisecond. Four losses in a row give four requests and no success, so the tries
 * end there. A second case destroys the client during a pause and expects the task to end at once
 * with the error that caused the pause.
 */
#include "calls/send_call.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "support/await.h"
#include "support/fake_api.h"
#include "test_runner.h"

#include <QTest>

using namespace std::chrono_literals;

namespace kestrolan {

using test::FakeApi;

namespace {

// Any kind not named here, "refusal" among them, becomes a 409 ApiException, which sendCall treats
// as final.
std::exception_ptr failureOf(const QString& kind)
{
    if (kind == QLatin1String("connection"))
        return std::make_exception_ptr(ConnectionError(QStringLiteral("reset")));
    if (kind == QLatin1String("timeout"))
        return std::make_exception_ptr(TimeoutError(QStringLiteral("no head")));
    if (kind == QLatin1String("format"))
        return std::make_exception_ptr(FormatError(QStringLiteral("not JSON")));
    return std::make_exception_ptr(
        ApiException(409, QStringLiteral("DUPLICATE_OPEN_CALL"), QStringLiteral("open")));
}

} // namespace

class SendCallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row lists the failures queued for createCall in order, the number of requests expected
    // and whether the call goes through; for example, a connection loss and then a refusal give
    // two requests and no success, since the refusal stops further tries.
    void lostRequestsGoAgainWithTheSameId_data()
    {
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("sent");

        QTest::newRow("answered at once") << QStringList {} << 1 << true;
        QTest::newRow("connection lost once") << QStringList { "connection" } << 2 << true;
        QTest::newRow("no reply head twice") << QStringList { "timeout", "timeout" } << 3 << true;
        QTest::newRow("lost on every try")
            << QStringList { "connection", "timeout", "connection", "connection" } << 4 << false;
        QTest::newRow("a refusal is final") << QStringList { "refusal" } << 1 << false;
        QTest::newRow("an unreadable reply is final") << QStringList { "format" } << 1 << false;
        QTest::newRow("a refusal after a loss")
            << QStringList { "connection", "refusal" } << 2 << false;
    }

    void lostRequestsGoAgainWithTheSameId()
    {
        QFETCH(QStringList, failures);
        QFETCH(int, requests);
        QFETCH(bool, sent);
        FakeApi api;
        ManualClock clock;
        for (const QString& kind : failures)
            api.failNext(QStringLiteral("createCall"), failureOf(kind));

        auto task = test::capture(sendCall(
            api, clock, QStringLiteral("t1"), QStringLiteral("request-1"), QStringLiteral("dock")));
        // Each repeat waits its whole pause, not a moment less.
        for (std::size_t repeat = 1; repeat < std::size_t(requests); ++repeat) {
            QCOMPARE(api.count(QStringLiteral("createCall")), int(repeat));
            // For the first repeat the clock stops 1ms short of callRepeats[0]; the count must
            // still be 1, and only the final millisecond lets the second request go.
            clock.advance(callRepeats[repeat - 1] - 1ms);
            QCOMPARE(api.count(QStringLiteral("createCall")), int(repeat));
            clock.advance(1ms);
        }
        // Once the last pause has run out, the task must already be finished with no further clock
        // movement.
        QVERIFY(task.isReady());
        const auto outcome = QCoro::waitFor(std::move(task));
        QCOMPARE(outcome.ok(), sent);
        QCOMPARE(api.count(QStringLiteral("createCall")), requests);
        for (const FakeApi::Created& created : api.created) {
            QCOMPARE(created.requestId, QStringLiteral("request-1"));
            QCOMPARE(created.target, std::optional<QString>(QStringLiteral("dock")));
        }
        // No timer may be left pending once the call has ended.
        QVERIFY(!clock.nextDue());
    }

    void aClientThatGoesEndsThePause()
    {
        ManualClock clock;
        auto api = std::make_unique<FakeApi>();
        api->failNext(QStringLiteral("createCall"),
            std::make_exception_ptr(ConnectionError(QStringLiteral("down"))));
        auto task = test::capture(
            sendCall(*api, clock, QStringLiteral("t1"), QStringLiteral("r"), std::nullopt));
        QVERIFY(!task.isReady());
        // Destroying the client while sendCall waits out its pause has to finish the task straight
        // away, without the clock moving.
        api.reset();
        QVERIFY(task.isReady());
        QVERIFY(QCoro::waitFor(std::move(task)).errorAs<ConnectionError>());
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::SendCallTest)
#include "send_call_test.moc"
