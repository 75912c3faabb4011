#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using namespace kestrolan;
using namespace kestrolan::test;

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
                    && truck.root().callsController()->connected();
            },
            10s));
        const int alertsBefore = truck.alerts();

        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-waste"})"),
            201);
        std::optional<Call> offered;
        QVERIFY(truck.runUntil(
            [&] {
                for (const Call& call : truck.root().callsController()->calls())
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
                for (const Call& call : truck.root().callsController()->calls())
                    if (call.id == offered->id)
                        return call.status != CallStatus::accepted
                            && !truck.find<QPushButton>(QStringLiteral("jobRelease"))->isVisible();
                return true;
            },
            10s));
        QVERIFY(truck.find<QPushButton>(QStringLiteral("jobStep"))->isEnabled());
    }

    // A truck that needs a signed-in driver: a keyboard-style reader types the card number and
    // Enter into the focused field, the truck's screen follows, and signing out brings the
    // sign-in back.
    void aCardReaderSignsTheDriverInAndTheChipSignsOut()
    {
        Simulator sim;
        ClientDevice truck(sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-01"));
        truck.start();
        QVERIFY(truck.runUntil([&] { return truck.screen() == "operatorLoginScreen"; }, 10s));
        auto* field = truck.find<QLineEdit>(QStringLiteral("cardNoField"));
        QVERIFY(truck.runUntil([&] { return QApplication::focusWidget() == field; }, 2s));

        // A card the facility does not know is refused; the next one is read at once.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9999999999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(truck.runUntil(
            [&] { return field->text().isEmpty() && QApplication::focusWidget() == field; }, 5s));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2083234308"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(truck.runUntil([&] { return truck.screen() == "forkliftScreen"; }, 10s));
        QCOMPARE(truck.find<QLabel>(QStringLiteral("operatorName"))->text(),
            QString::fromUtf8("Ayşe Demir"));

        truck.click(QStringLiteral("signOutButton"));
        QVERIFY(truck.runUntil([&] { return truck.screen() == "operatorLoginScreen"; }, 10s));
    }
};

QTEST_MAIN(ForkliftFlowTest)
#include "forklift_flow_test.moc"
