#include "calls/call_queue.h"
#include "calls/call_rules.h"
#include "integration/support/fault_rig.h"
#include "screens/forklift/forklift_screen.h"
#include "screens/location/call_button.h"
#include "test_runner.h"

#include <QLocale>
#include <QTest>

using namespace std::chrono_literals;
using namespace kestrolan;
using namespace kestrolan::test;

namespace {

void addKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : { "location", "forklift", "board" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

// Every fault of the server and the network below a location terminal, a forklift terminal
// and a board: what the user sees, that the device recovers without a touch, that no button
// stays disabled, that nothing the user did is lost, and that nothing is left held.
class FaultMatrixTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void serverDownAtBootThenUp_data() { addKinds(); }
    void serverDownAtBootThenUp()
    {
        QFETCH(QString, kind);
        Rig rig(kind);
        const QString deviceId = rig.deviceIdOnServer();
        rig.sim.kill();
        rig.device.start();
        // The splash says it is offline and, from the third failure, offers a way out.
        QVERIFY(rig.device.runUntil(
            [&] {
                return rig.device.root().session().offline()
                    && rig.device.root().session().wayOut();
            },
            30s));
        QCOMPARE(rig.device.screen(), QStringLiteral("loadingSplash"));

        rig.restartServer(deviceId);
        QVERIFY(rig.device.runUntil([&] { return rig.settled(); }, 60s, 1s));
        QCOMPARE(rig.device.token(), std::optional(rig.token));
        QCOMPARE(rig.stuckButtons(), QStringList());
        QVERIFY(rig.seesANewCall());
    }

    void serverKilledMidSessionAndRestarted_data() { addKinds(); }
    void serverKilledMidSessionAndRestarted()
    {
        QFETCH(QString, kind);
        Rig rig(kind);
        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        const QString deviceId = rig.device.root().session().me()->deviceId;

        rig.sim.kill();
        QVERIFY(rig.device.runUntil([&] { return rig.offlineShown(); }, 10s));
        // Periodic refreshes fail meanwhile; the last list stays on screen.
        rig.device.runUntil([] { return false; }, 40s, 5s);
        QVERIFY(rig.offlineShown());
        QCOMPARE(rig.shownCalls(), rig.shownCallsAtStart);
        QCOMPARE(rig.stuckButtons(), QStringList());

        rig.restartServer(deviceId);
        QVERIFY(rig.device.runUntil([&] { return rig.settled(); }, 30s));
        QCOMPARE(rig.device.token(), std::optional(rig.token));
        QVERIFY(rig.seesANewCall());
        rig.backTo(before);
    }

    // The worker presses while the server is down. Back within the repeats, the call is made
    // once and "Call sent" shows; back later, the press waits on its button for the server and
    // is then made once, by that press; withdrawn meanwhile, it is never made.
    void aCallPressedWhileTheServerIsDown_data()
    {
        QTest::addColumn<int>("downForMs");
        QTest::addColumn<bool>("withdrawn");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("made");
        QTest::newRow("back within the repeats") << 2500 << false << QStringLiteral("sent") << 1;
        QTest::newRow("back after them") << 20000 << false << QStringLiteral("sent") << 1;
        QTest::newRow("back after 90 s") << 90000 << false << QStringLiteral("sent") << 1;
        QTest::newRow("withdrawn, back after 90 s") << 90000 << true << QString() << 0;
    }
    void aCallPressedWhileTheServerIsDown()
    {
        QFETCH(int, downForMs);
        QFETCH(bool, withdrawn);
        QFETCH(QString, notice);
        QFETCH(int, made);
        Rig rig(QStringLiteral("location"));
        QVERIFY(rig.startSettled());
        const QString deviceId = rig.device.root().session().me()->deviceId;
        const QString waste = QStringLiteral("ct-waste");
        rig.sim.kill();
        rig.pressWaste();
        CallQueue& queue = rig.device.root().session().callsController()->queue();
        QTRY_VERIFY(queue.requestIdOf(waste));
        const QString pressed = *queue.requestIdOf(waste);
        if (downForMs > 7000) {
            QVERIFY(rig.device.runUntil(
                [&] { return queue.stateOf(waste) == CallQueue::State::waiting; }, 10s, 250ms));
            QCOMPARE(rig.notice(), QString());
            const auto* button = rig.device.find<CallButton>(QStringLiteral("callButton_") + waste);
            QVERIFY(button->waiting() && button->isEnabled());
        }
        if (withdrawn)
            rig.withdrawWaste();
        // Long outages in whole seconds, so that 90 s cost a few seconds of real time.
        rig.device.runUntil([] { return false; }, std::chrono::milliseconds(downForMs),
            downForMs > 20000 ? 1s : 250ms);
        rig.restartServer(deviceId);
        if (!notice.isEmpty())
            QVERIFY2(rig.device.runUntil([&] { return rig.notice() == notice; }, 30s, 250ms),
                qPrintable(rig.notice()));
        QVERIFY(rig.device.runUntil([&] { return rig.settled(); }, 30s));
        // Whatever reached the restarted server came from that press.
        const auto log
            = nlohmann::json::parse(rig.sim.read(QStringLiteral("requests")).toStdString());
        int creates = 0;
        for (const auto& request : log.at("requests")) {
            if (request.at("method") != "POST" || request.at("path") != "/v1/device/calls")
                continue;
            ++creates;
            QCOMPARE(nlohmann::json::parse(request.at("body").get<std::string>())
                         .at("clientRequestId")
                         .get<std::string>(),
                pressed.toStdString());
        }
        QCOMPARE(creates > 0, made > 0);
        QCOMPARE(rig.madeAtTheLine(waste), made);
        QCOMPARE(rig.openAtTheLine(waste), made);
        QVERIFY(!queue.stateOf(waste));
        QCOMPARE(rig.stuckButtons(), QStringList());
    }

    // One bad reply on an endpoint the device reads. `trigger` is what makes the device send
    // the request: its start, its next read of the calls, or a worker's or driver's press.
    void aBadReplyIsOutlived_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("notice");

        const QByteArray list = R"("path":"/v1/device/calls/active")";
        const QByteArray board = R"("path":"/v1/device/board")";
        const QByteArray me = R"("path":"/v1/device/me")";
        const QByteArray create = R"("method":"POST","path":"/v1/device/calls")";
        const QByteArray accept = R"("method":"POST","pathContains":"/accept")";
        const QString sent = QStringLiteral("sent");
        const QString generic = QStringLiteral("failed");
        struct Fault {
            const char* name;
            QByteArray json;
            // A reply lost on the way is repeated; one the server spoilt is reported.
            bool lost;
        };
        const Fault faults[] = {
            { "head after 20 s", R"("headDelayMs":20000)", true },
            { "body stalls after the head", R"("bodyDelayMs":60000)", true },
            { "body cut mid-way", R"("cutBody":true)", true },
            { "HTML error page", R"("nonJson":true,"status":502)", false },
            { "HTML with 200", R"("nonJson":true,"status":200)", false },
            { "wrong shape", R"("status":200,"body":{"unexpected":[1,2,3]})", false },
            { "5 MB", R"("padTo":5242880)", false },
        };
        for (const Fault& f : faults) {
            const bool fine = QByteArray(f.name) == "5 MB";
            const auto row = [&](const char* where, const char* kind, const char* trigger,
                                 const QByteArray& path, const QString& notice) {
                QTest::addRow("%s, %s", f.name, where)
                    << QString::fromLatin1(kind) << QString::fromLatin1(trigger)
                    << QByteArray(
                           QByteArrayLiteral("{") + path + ',' + f.json + QByteArrayLiteral("}"))
                    << notice;
            };
            row("location at start", "location", "start", me, QString());
            row("location list", "location", "read", list, QString());
            row("forklift list", "forklift", "read", list, QString());
            row("board snapshot", "board", "read", board, QString());
            if (!fine) {
                row("new call", "location", "call", create, f.lost ? sent : generic);
                // An accept whose answer was lost is judged by the list: the server took it,
                // so the driver sees the job and no error. One the server spoilt is reported.
                row("accept", "forklift", "accept", accept, f.lost ? QString() : generic);
            }
        }
        // A wrong shape inside a right one: a call whose priority is not a whole number.
        QTest::addRow("a call that breaks its record, forklift list")
            << QStringLiteral("forklift") << QStringLiteral("read")
            << QByteArray(R"({"path":"/v1/device/calls/active","status":200,)"
                          R"("body":[{"id":"c1","priority":2.5}]})")
            << QString();
    }
    void aBadReplyIsOutlived()
    {
        QFETCH(QString, kind);
        QFETCH(QString, trigger);
        QFETCH(QByteArray, fault);
        QFETCH(QString, notice);
        // Stalled replies are cut after 1 s instead of 15 s; the ratio to the 20 s stays.
        Rig rig(kind, 1s);
        const auto faultsLeft = [&] {
            return nlohmann::json::parse(rig.sim.read(QStringLiteral("faults")).toStdString())
                .at("faults")
                .size();
        };

        if (trigger == QLatin1String("start")) {
            QCOMPARE(rig.sim.control(QStringLiteral("faults"), fault), 200);
            QVERIFY(rig.startSettled());
            QCOMPARE(faultsLeft(), std::size_t(0));
            QCOMPARE(rig.device.token(), std::optional(rig.token));
            QCOMPARE(rig.stuckButtons(), QStringList());
            return;
        }

        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        QString accepted;
        if (trigger == QLatin1String("accept")) {
            QVERIFY(rig.seesANewCall());
            QCOMPARE(rig.sim.control(QStringLiteral("faults"), fault), 200);
            for (const Call& call : rig.device.root().session().callsController()->calls()) {
                if (call.status == CallStatus::pending) {
                    accepted = call.id;
                    rig.device.click(QStringLiteral("accept_") + call.id);
                    break;
                }
            }
        } else if (trigger == QLatin1String("call")) {
            QCOMPARE(rig.sim.control(QStringLiteral("faults"), fault), 200);
            rig.pressWaste();
        } else {
            QCOMPARE(rig.sim.control(QStringLiteral("faults"), fault), 200);
            // The next read: a terminal's on resume, a board's on its 20 s tick.
            if (rig.profile.kind == DeviceKind::board)
                QVERIFY(rig.device.runUntil([&] { return faultsLeft() == 0; }, 25s, 5s));
            else
                rig.device.root().session().resumed();
        }
        QTRY_COMPARE_WITH_TIMEOUT(faultsLeft(), std::size_t(0), 5000);
        // The bad reply ends: read, refused, or cut by the client's limit.
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.device.root().session().api().findChildren<QNetworkReply*>().size(), qsizetype(0),
            5000);
        if (!notice.isEmpty())
            QVERIFY2(rig.device.runUntil([&] { return rig.notice() == notice; }, 20s, 250ms),
                qPrintable(rig.notice()));
        if (trigger == QLatin1String("call"))
            QCOMPARE(rig.madeAtTheLine(QStringLiteral("ct-waste")),
                int(notice == QLatin1String("sent")));
        if (trigger == QLatin1String("accept") && notice.isEmpty()) {
            QStringList shown;
            QVERIFY(rig.device.runUntil(
                [&] {
                    if (!rig.notice().isEmpty())
                        shown << rig.notice();
                    const auto* screen
                        = qobject_cast<const ForkliftScreen*>(rig.device.root().screen());
                    const std::optional<Call> job
                        = currentJob(rig.device.root().session().callsController()->calls());
                    return screen && !screen->busyCall() && job && job->id == accepted;
                },
                20s, 250ms));
            QCOMPARE(shown, QStringList());
            QVERIFY(rig.device.find<QWidget>(QStringLiteral("currentJob"))->isVisible());
        }
        QVERIFY(rig.device.runUntil(
            [&] { return rig.settled() && rig.stuckButtons().isEmpty(); }, 20s, 250ms));
        if (trigger == QLatin1String("read"))
            QCOMPARE(rig.shownCalls(), rig.shownCallsAtStart);
        QVERIFY(rig.seesANewCall());
        rig.backTo(before);
    }

    // A refusal of the token: once (the server's passing state), or for good because the
    // device was removed on the server. Only the second unpairs.
    void unauthorizedMidSession_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        for (const char* kind : { "location", "forklift", "board" }) {
            QTest::addRow("%s, one 401", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, device removed", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void unauthorizedMidSession()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        Rig rig(kind);
        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        if (removed) {
            QCOMPARE(rig.sim.control(QStringLiteral("devices/")
                         + rig.device.root().session().me()->deviceId + QStringLiteral("/remove")),
                200);
            QVERIFY(rig.device.runUntil(
                [&] { return rig.device.screen() == QLatin1String("connectScreen"); }, 40s, 1s));
            QVERIFY(!rig.device.token());
            QTRY_COMPARE(rig.device.root().session().api().findChildren<QNetworkReply*>().size(),
                qsizetype(0));
            return;
        }
        const nlohmann::json refusal { { "path", rig.profile.readPath.toStdString() },
            { "status", 401 }, { "body", { { "code", "UNAUTHORIZED" }, { "message", "Who?" } } } };
        QCOMPARE(
            rig.sim.control(QStringLiteral("faults"), QByteArray::fromStdString(refusal.dump())),
            200);
        // The next read: a terminal's on its 30 s tick, a board's on its 20 s tick.
        rig.device.runUntil([] { return false; }, 35s, 5s);
        QVERIFY(rig.device.runUntil([&] { return rig.settled(); }, 10s));
        QCOMPARE(rig.device.screen(), rig.profile.screen);
        QCOMPARE(rig.device.token(), std::optional(rig.token));
        QCOMPARE(rig.stuckButtons(), QStringList());
        QVERIFY(rig.seesANewCall());
        rig.backTo(before);
    }

    // The realtime channel refused at its next connect, dropped by the network, or ended by
    // the server. The location terminal's worker presses a call meanwhile: it goes over the
    // device API, once.
    void realtimeFault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        for (const char* kind : { "location", "forklift", "board" }) {
            for (const char* fault : { "refused", "dropped", "disconnected" })
                QTest::addRow("%s, %s", kind, fault)
                    << QString::fromLatin1(kind) << QString::fromLatin1(fault);
        }
    }
    void realtimeFault()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        Rig rig(kind);
        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        if (fault == QLatin1String("refused")) {
            QCOMPARE(rig.sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":true})"), 200);
            QCOMPARE(rig.sim.control(QStringLiteral("realtime/drop")), 200);
        } else if (fault == QLatin1String("dropped")) {
            QCOMPARE(rig.sim.control(QStringLiteral("realtime/drop")), 200);
        } else {
            QCOMPARE(rig.sim.control(QStringLiteral("realtime/disconnect")), 200);
        }
        QTRY_VERIFY(rig.offlineShown());
        if (rig.profile.kind == DeviceKind::location) {
            rig.pressWaste();
            QTRY_COMPARE(rig.notice(), QStringLiteral("sent"));
            QCOMPARE(rig.madeAtTheLine(QStringLiteral("ct-waste")), 1);
            QCOMPARE(rig.openAtTheLine(QStringLiteral("ct-waste")), 1);
        }
        if (fault == QLatin1String("refused")) {
            // Refused for a minute: the device keeps asking, and stays offline.
            rig.device.runUntil([] { return false; }, 60s, 5s);
            QVERIFY(rig.offlineShown());
            QCOMPARE(
                rig.sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":false})"), 200);
        }
        QVERIFY(rig.device.runUntil([&] { return rig.settled(); }, 90s, 1s));
        QCOMPARE(rig.device.token(), std::optional(rig.token));
        QCOMPARE(rig.stuckButtons(), QStringList());
        QVERIFY(rig.seesANewCall());
        rig.backTo(before);
    }

    // A thousand events in one burst become a handful of reads, not a thousand. A forklift
    // sounds each offered call, as it must for every offer.
    void aBurstOfAThousandEvents_data() { addKinds(); }
    void aBurstOfAThousandEvents()
    {
        QFETCH(QString, kind);
        Rig rig(kind);
        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        const int alerts = rig.device.alerts();
        const QByteArray event = rig.profile.kind == DeviceKind::forklift
            ? R"({"event":"call.offered","count":1000})"
            : R"({"event":"call.updated","count":1000})";
        const auto reads = [&] {
            const auto log
                = nlohmann::json::parse(rig.sim.read(QStringLiteral("requests")).toStdString());
            return std::count_if(
                log.at("requests").begin(), log.at("requests").end(), [&](const auto& request) {
                    return request.at("path") == rig.profile.readPath.toStdString();
                });
        };
        const auto readsBefore = reads();
        QCOMPARE(rig.sim.control(QStringLiteral("realtime/emit"), event), 200);
        // Raised after the burst, on the same channel: seen once the burst is through.
        QVERIFY(rig.seesANewCall());
        QVERIFY2(reads() - readsBefore <= 10, qPrintable(QString::number(reads() - readsBefore)));
        if (rig.profile.kind == DeviceKind::forklift)
            QCOMPARE(rig.device.alerts() - alerts, 1001);
        QVERIFY(rig.settled());
        QCOMPARE(rig.stuckButtons(), QStringList());
        rig.backTo(before);
    }

    // A crowded facility: 500 open calls at the line. Every one is listed and the screen
    // stays usable; once they are gone, so is what the screen held for them.
    void fiveHundredOpenCalls_data() { addKinds(); }
    void fiveHundredOpenCalls()
    {
        QFETCH(QString, kind);
        Rig rig(kind);
        QVERIFY(rig.startSettled());
        const Footprint before = rig.baseline();
        QCOMPARE(rig.sim.control(QStringLiteral("calls"), wasteAtTheLine(500)), 201);
        QVERIFY(rig.device.runUntil(
            [&] { return rig.shownCalls() == rig.shownCallsAtStart + 500; }, 30s, 1s));
        QVERIFY(rig.settled());
        QCOMPARE(rig.stuckButtons(), QStringList());
        rig.backTo(before);
    }
};

KESTROLAN_TEST_MAIN(FaultMatrixTest)
#include "fault_matrix_test.moc"
