/*
 * Starts a paired location terminal against a simulator whose faults are switched on through
 * sim.control, and checks that the client reaches locationScreen and recovers with no input. One
 * case refuses the realtime channel and then allows it again; the other answers the first device
 * lookups with 429.
 */
#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// The location both cases pair with.
const QString line = QStringLiteral("loc-press-line-1");

// No banner widget yet counts as not shown; visibility is judged relative to the current screen.
bool bannerShown(const ClientDevice& device)
{
    auto* banner = device.find(QStringLiteral("connectionBanner"));
    return banner && banner->isVisibleTo(device.root().screen());
}

} // namespace

// A wall-mounted terminal with nobody at its keyboard: every fault of the server below must
// end in the right screen without a touch. The faults of a running session, on every kind of
// device, are the rows of fault_matrix_test.
class SelfHealingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRefusedChannelComesBackWithoutARestart()
    {
        Simulator sim;
        // 200 means the simulator accepted the control request.
        QCOMPARE(sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":true})"), 200);
        ClientDevice device(sim.address(), pairThroughApi(sim, DeviceKind::location, line));
        device.start();
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 10s));
        // The screen is reached even with the channel refused, and the banner tells the user.
        QVERIFY(bannerShown(device));

        QCOMPARE(sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":false})"), 200);
        // Up to a minute for the client to reconnect by itself, with no restart.
        QVERIFY(device.runUntil([&] { return !bannerShown(device); }, 60s));
        QVERIFY(device.root().session().callsController()->connected());
        QVERIFY(device.token());
    }

    void aThrottledServerAtStartIsWaitedFor()
    {
        Simulator sim;
        const QString token = pairThroughApi(sim, DeviceKind::location, line);
        // The next three requests to /v1/device/me get 429 with this body.
        QCOMPARE(sim.control(QStringLiteral("faults"),
                     R"({"path":"/v1/device/me","count":3,"status":429,)"
                     R"("body":{"code":"TOO_MANY_REQUESTS","message":"Slow down"}})"),
            200);
        ClientDevice device(sim.address(), token);
        device.start();
        // The client goes offline first instead of failing.
        QVERIFY(device.runUntil([&] { return device.root().session().offline(); }, 5s));
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 30s));
        // Throttling must not cost the pairing: the token is the same one.
        QCOMPARE(device.token(), token);
    }
};

KESTROLAN_TEST_MAIN(SelfHealingTest)
#include "self_healing_test.moc"
