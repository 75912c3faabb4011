#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "l10n/app_localizations.h"
#include "test_runner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using namespace kestrolan;
using namespace kestrolan::test;

namespace {

// Both trucks' clocks move, in steps, while real time passes for the network.
bool runBoth(ClientDevice& a, ClientDevice& b, const std::function<bool()>& done,
    std::chrono::milliseconds limit)
{
    for (auto waited = 0ms; waited < limit; waited += 500ms) {
        if (a.runUntil(done, 500ms))
            return true;
        b.clock.advance(500ms);
    }
    return done();
}

} // namespace

class ForkliftFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A call raised at a line reaches the truck with an alert; the driver accepts it and reports
    // arrival, and the job leaves the truck's screen.
    void aDriverWorksACallFromOfferToArrival()
    {
        Simulator sim;
        ClientDevice truck(sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-07"));
        truck.start();
        QVERIFY(truck.runUntil(
            [&] {
                return truck.screen() == "forkliftScreen"
                    && truck.root().session().callsController()->connected();
            },
            10s));
        const int alertsBefore = truck.alerts();

        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-waste"})"),
            201);
        std::optional<Call> offered;
        QVERIFY(truck.runUntil(
            [&] {
                for (const Call& call : truck.root().session().callsController()->calls())
                    if (call.callTypeId == QLatin1String("ct-waste")
                        && call.locationId == QLatin1String("loc-press-line-1"))
                        offered = call;
                return offered
                    && truck.find<QWidget>(QStringLiteral("incomingCall_") + offered->id);
            },
            10s));
        QVERIFY(truck.alerts() > alertsBefore);

        truck.click(QStringLiteral("accept_") + offered->id);
        QVERIFY(truck.runUntil(
            [&] {
                // The step is enabled once the accept's own refresh has ended.
                const auto* step = truck.find<QPushButton>(QStringLiteral("jobStep"));
                return step && step->isVisible() && step->isEnabled();
            },
            10s));
        QCOMPARE(
            truck.find<QLabel>(QStringLiteral("jobPlace"))->text(), QStringLiteral("Press line 1"));
        QCOMPARE(truck.find<QPushButton>(QStringLiteral("jobStep"))->text(), texts().arrived());

        truck.click(QStringLiteral("jobStep"));
        QVERIFY(truck.runUntil(
            [&] {
                for (const Call& call : truck.root().session().callsController()->calls())
                    if (call.id == offered->id)
                        return call.status != CallStatus::accepted
                            && !truck.find<QPushButton>(QStringLiteral("jobRelease"))->isVisible();
                return true;
            },
            10s));
        // The step's busy mark ends with the refresh after the arrival, not before.
        QTRY_VERIFY_WITH_TIMEOUT(
            truck.find<QPushButton>(QStringLiteral("jobStep"))->isEnabled(), 10000);
    }

    // Two trucks see the same transport; the first to accept takes it, the other is told so and
    // the call leaves its list; the first picks the load up and drops it off.
    void twoTrucksOneTransport()
    {
        Simulator sim;
        ClientDevice first(sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-07"));
        ClientDevice second(sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-08"));
        first.start();
        second.start();
        const auto ready = [](ClientDevice& truck) {
            return truck.screen() == "forkliftScreen"
                && truck.root().session().callsController()->connected();
        };
        QVERIFY(runBoth(
            first, second, [&] { return ready(first) && ready(second); }, 10s));

        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-full-pallet",)"
                     R"("targetLocationId":"loc-warehouse-inbound"})"),
            201);
        QString id;
        QVERIFY(runBoth(
            first, second,
            [&] {
                for (const Call& call : first.root().session().callsController()->calls())
                    if (call.callTypeId == QLatin1String("ct-full-pallet")
                        && call.status == CallStatus::pending)
                        id = call.id;
                const QString card = QStringLiteral("incomingCall_") + id;
                return !id.isEmpty() && first.find<QWidget>(card) && second.find<QWidget>(card);
            },
            10s));

        // The second truck's list lags behind: its tap comes after the first truck's accept.
        QCOMPARE(sim.control(QStringLiteral("faults"),
                     R"({"path":"/v1/device/calls/active","headDelayMs":3000,"count":4})"),
            200);
        first.click(QStringLiteral("accept_") + id);
        QTest::qWait(1000);
        second.click(QStringLiteral("accept_") + id);
        QVERIFY(runBoth(
            second, first,
            [&] {
                const auto* notice = second.find<QLabel>(QStringLiteral("notice"));
                return notice && notice->isVisible()
                    && notice->text() == texts().errCALL_ALREADY_TAKEN();
            },
            10s));
        // The refresh after the refusal comes once the lagging list arrives, in real time.
        const auto cardShown = [&] {
            const auto* card = second.find<QWidget>(QStringLiteral("incomingCall_") + id);
            return card && card->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!cardShown(), 15000);

        const auto step = [&](const QString& text) {
            return QTest::qWaitFor(
                [&] {
                    const auto* button = first.find<QPushButton>(QStringLiteral("jobStep"));
                    return button && button->isVisible() && button->isEnabled()
                        && button->text() == text;
                },
                15000);
        };
        QVERIFY(step(texts().pickedUp()));
        QCOMPARE(first.find<QLabel>(QStringLiteral("jobDelivery"))->text(),
            texts().deliverTo(QStringLiteral("Warehouse inbound")));
        first.click(QStringLiteral("jobStep"));
        QVERIFY(step(texts().droppedOff()));
        QVERIFY(first.find<QLabel>(QStringLiteral("jobPickup"))->font().strikeOut());
        QVERIFY(!first.find<QPushButton>(QStringLiteral("jobRelease"))->isVisible());
        first.click(QStringLiteral("jobStep"));
        QVERIFY(first.runUntil(
            [&] { return !first.find<QWidget>(QStringLiteral("currentJob"))->isVisible(); }, 10s));
    }

    // A truck that needs a signed-in driver: a keyboard-style reader types the card number and
    // Enter into the focused field, the truck's screen follows with the call that waited while
    // the server refused the list, and signing out brings the sign-in back.
    void aCardReaderSignsTheDriverInAndTheChipSignsOut()
    {
        Simulator sim;
        ClientDevice truck(sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-01"));
        truck.start();
        QVERIFY(truck.runUntil([&] { return truck.screen() == "operatorLoginScreen"; }, 10s));
        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-waste"})"),
            201);
        auto* field = truck.find<QLineEdit>(QStringLiteral("cardNoField"));
        QVERIFY(truck.runUntil([&] { return QApplication::focusWidget() == field; }, 2s));

        // A card the facility does not know is refused; the next one is read at once.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9999999999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(truck.runUntil(
            [&] { return field->text().isEmpty() && QApplication::focusWidget() == field; }, 5s));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2083234308"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // In real time only: the clock stands still, so no periodic fetch brings the call.
        QTRY_VERIFY_WITH_TIMEOUT(truck.screen() == "forkliftScreen", 5000);
        const auto offeredShown = [&] {
            for (const Call& call : truck.root().session().callsController()->calls())
                if (call.callTypeId == QLatin1String("ct-waste"))
                    return truck.find<QWidget>(QStringLiteral("incomingCall_") + call.id)
                        != nullptr;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(offeredShown(), 1000);
        QCOMPARE(truck.find<QLabel>(QStringLiteral("operatorName"))->text(),
            QString::fromUtf8("Ayşe Demir"));

        truck.click(QStringLiteral("signOutButton"));
        QVERIFY(truck.runUntil([&] { return truck.screen() == "operatorLoginScreen"; }, 10s));
    }
};

KESTROLAN_TEST_MAIN(ForkliftFlowTest)
#include "forklift_flow_test.moc"
