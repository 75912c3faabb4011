#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"

#include <QTest>

#include <algorithm>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

const QString line = QStringLiteral("loc-press-line-1");

bool bannerShown(const ClientDevice& device)
{
    auto* banner = device.find(QStringLiteral("connectionBanner"));
    return banner && banner->isVisibleTo(device.root().screen());
}

int openAtTheLine(const ClientDevice& device)
{
    const CallsController* controller = device.root().callsController();
    return controller ? int(std::count_if(controller->calls().begin(), controller->calls().end(),
               [](const Call& call) { return call.locationId == line; }))
                      : -1;
}

} // namespace

// A wall-mounted terminal with nobody at its keyboard: every fault of the server below must
// end in the right screen without a touch.
class SelfHealingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDeviceRemovedOnTheServerLeavesItsWorkScreen()
    {
        Simulator sim;
        ClientDevice device(sim.address(), pairThroughApi(sim, DeviceKind::location, line));
        device.start();
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 10s));

        QCOMPARE(sim.control(QStringLiteral("devices/") + device.root().me()->deviceId
                     + QStringLiteral("/remove")),
            200);
        QVERIFY(device.runUntil(
            [&] { return device.screen() == "connectScreen"; }, CallsController::refreshPeriod));
        QVERIFY(!device.token());
    }

    void aRefusedChannelComesBackWithoutARestart()
    {
        Simulator sim;
        QCOMPARE(sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":true})"), 200);
        ClientDevice device(sim.address(), pairThroughApi(sim, DeviceKind::location, line));
        device.start();
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 10s));
        QVERIFY(bannerShown(device));

        QCOMPARE(sim.control(QStringLiteral("realtime/refuse"), R"({"refuse":false})"), 200);
        QVERIFY(device.runUntil([&] { return !bannerShown(device); }, 60s));
        QVERIFY(device.root().callsController()->connected());
        QVERIFY(device.token());
    }

    void aStalledListIsCutAndRefreshedAgain()
    {
        Simulator sim;
        ClientDevice device(sim.address(), pairThroughApi(sim, DeviceKind::location, line));
        device.start();
        QVERIFY(device.runUntil(
            [&] {
                return device.root().callsController()
                    && device.root().callsController()->connected();
            },
            10s));

        // The next list stops after its head for a minute; the client cuts it after 15 s.
        QCOMPARE(sim.control(QStringLiteral("faults"),
                     R"({"path":"/v1/device/calls/active","bodyDelayMs":60000})"),
            200);
        device.root().resumed();
        QTest::qWait(16000);

        const int before = openAtTheLine(device);
        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-tooling"})"),
            201);
        QTRY_COMPARE_WITH_TIMEOUT(openAtTheLine(device), before + 1, 4000);
    }

    void aThrottledServerAtStartIsWaitedFor()
    {
        Simulator sim;
        const QString token = pairThroughApi(sim, DeviceKind::location, line);
        QCOMPARE(sim.control(QStringLiteral("faults"),
                     R"({"path":"/v1/device/me","count":3,"status":429,)"
                     R"("body":{"code":"TOO_MANY_REQUESTS","message":"Slow down"}})"),
            200);
        ClientDevice device(sim.address(), token);
        device.start();
        QVERIFY(device.runUntil([&] { return device.root().offline(); }, 5s));
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 30s));
        QCOMPARE(device.token(), token);
    }
};

QTEST_MAIN(SelfHealingTest)
#include "self_healing_test.moc"
