/*
 * Two location terminals and a screenless forklift work against one simulator, and the tests check
 * what a worker at a line or station sees as calls move on. Terminal builds the calls controller
 * and LocationScreen as the app does. Device only pairs and sends call actions, so the forklift's
 * steps come straight from the API. The assertions poll the screen's widgets by object name and
 * read the controller's call list. The terminals learn each change only through their realtime
 * channel or periodic refresh, so every check polls with a long limit.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "integration/support/simulator.h"
#include "platform/preferences.h"
#include "screens/location/location_screen.h"
#include "server/server_config.h"
#include "support/await.h"
#include "test_runner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;

namespace {

// The realtime channel carries every change within a second or two; the generous limit only
// covers a slow machine, the controller's periodic refresh being the fallback.
constexpr int patience = 30000;

// The line's status texts for a call accepted by the fl-07 device embed this name, so the checks
// below build their expected text from it.
const QString forkliftName = QStringLiteral("FL-07 Tugger train");

// One paired device with its own client of the simulator.
struct Device {
    // Each device has its own client so that each one's token stays apart from the others'.
    ApiClient api;

    // Pairing passes assignedId both as the assignment and as the device name, with the
    // simulator's facility code and device password; a failed pairing ends the whole run, since no
    // check could follow.
    Device(const Simulator& sim, DeviceKind kind, const QString& assignedId)
    {
        api.setBaseUrl(sim.address());
        auto pairing = await(
            api.connect(Assignment { kind, assignedId }, sim.value(QStringLiteral("facility-code")),
                assignedId, sim.value(QStringLiteral("device-password")), QStringLiteral("Linux")));
        if (!pairing.ok())
            qFatal("pairing %s failed", qPrintable(assignedId));
        // Every later request from this client carries the token the pairing returned.
        api.setToken(*pairing.value);
    }

    // Moves a call one step on the server as a driver would, with no screen; a refused action ends
    // the run at once.
    void act(const QString& callId, const QString& action)
    {
        if (!await(api.act(callId, action)).ok())
            qFatal("%s of %s failed", qPrintable(action), qPrintable(callId));
    }
};

// A location terminal as the root navigator builds it: the real calls controller on a live
// realtime channel, and the screen on top.
struct Terminal : Device {
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    // Built from installDir and preferences, so those two members must stay declared above it.
    ServerConfig serverConfig { preferences, installDir.path() };
    std::unique_ptr<CallsController> controller;
    std::unique_ptr<LocationScreen> screen;

    Terminal(const Simulator& sim, const QString& locationId)
        : Device(sim, DeviceKind::location, locationId)
    {
        // The device record is fetched first because the screen is built from it.
        auto me = await(api.me());
        if (!me.ok())
            qFatal("the device record of %s could not be read", qPrintable(locationId));
        controller = std::make_unique<CallsController>(
            api, std::make_unique<Realtime>(api.baseUrl(), *api.token()), nullptr, [] {});
        // Started before the screen exists, so the screen attaches to a controller that is already
        // fetching.
        controller->start();
        screen = std::make_unique<LocationScreen>(
            *me.value, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
        // A fixed size gives the button grid a fixed layout, so callButton finds the same buttons
        // each run.
        screen->resize(1280, 800);
        screen->show();
    }
    ~Terminal()
    {
        // The screen goes before dispose, so no widget reads from a controller that is being shut
        // down.
        screen.reset();
        controller->dispose();
    }

    // Looked up afresh each time: the grid is rebuilt when the list changes the layout.
    QAbstractButton* callButton(const QString& typeId) const
    {
        // Only a visible button counts, since a rebuild may leave hidden buttons of the same name
        // behind.
        for (auto* button :
            screen->findChildren<QAbstractButton*>(QStringLiteral("callButton_") + typeId))
            if (button->isVisible())
                return button;
        return nullptr;
    }
    QString statusOf(const QString& callId) const
    {
        const auto* row = screen->findChild<QWidget*>(QStringLiteral("openCall_") + callId);
        const auto* line
            = row ? row->findChild<QLabel*>(QStringLiteral("openCallStatus")) : nullptr;
        // Empty while the row or its label is missing, so a QTRY_COMPARE just keeps waiting
        // instead of failing.
        return line ? line->text() : QString();
    }
    // Returns the first matching call in the controller's current list, or nullopt if none matches
    // yet.
    std::optional<Call> callWhere(const std::function<bool(const Call&)>& matches) const
    {
        for (const Call& call : controller->calls())
            if (matches(call))
                return call;
        return std::nullopt;
    }
};

QDialog* visibleDialog(QWidget* screen, const QString& name)
{
    // Only a visible dialog counts, since hidden dialogs with the same object name may still be
    // children of the screen.
    for (QDialog* dialog : screen->findChildren<QDialog*>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class LocationFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected status texts are English, so the default locale is set before any screen is
    // built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void transportWaitsAtTheStationAndComesBack()
    {
        Simulator sim;
        QVERIFY2(!sim.address().isEmpty(), "the simulator did not start");
        Terminal line(sim, QStringLiteral("loc-press-line-1"));
        Terminal shop(sim, QStringLiteral("loc-tool-shop"));
        Device forklift(sim, DeviceKind::forklift, QStringLiteral("fl-07"));

        // The tool transport has two destinations, so the screen asks where the load goes.
        const QString tooling = QStringLiteral("ct-tooling");
        QAbstractButton* button = line.callButton(tooling);
        QVERIFY(button && button->isEnabled());
        button->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY(
            (dialog = visibleDialog(line.screen.get(), QStringLiteral("chooseTargetDialog"))));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("targetTile_loc-tool-shop")),
            Qt::LeftButton);

        // Polls until the controller's list holds the raised call; its target must then be the
        // tile chosen in the dialog.
        std::optional<Call> raised;
        QTRY_VERIFY_WITH_TIMEOUT((raised = line.callWhere([&](const Call& call) {
            return call.callTypeId == tooling
                && call.locationId == QLatin1String("loc-press-line-1");
        })),
            patience);
        QCOMPARE(raised->targetLocationId, std::optional(QStringLiteral("loc-tool-shop")));
        // While the call is open, the line cannot raise a second one of the same type.
        QTRY_VERIFY((button = line.callButton(tooling)) && !button->isEnabled());

        // Each action must show at the line before the next is sent: accept reads "on the way",
        // arrive reads "picked it up".
        forklift.act(raised->id, QStringLiteral("accept"));
        QTRY_COMPARE_WITH_TIMEOUT(
            line.statusOf(raised->id), forkliftName + QStringLiteral(" is on the way"), patience);
        forklift.act(raised->id, QStringLiteral("arrive"));
        QTRY_COMPARE_WITH_TIMEOUT(
            line.statusOf(raised->id), forkliftName + QStringLiteral(" picked it up"), patience);
        forklift.act(raised->id, QStringLiteral("complete"));

        // Delivered to a station, the load waits there: listed at the station for its action,
        // and at the calling line as waiting.
        QTRY_COMPARE_WITH_TIMEOUT(
            line.statusOf(raised->id), QStringLiteral("Waiting at Tool shop"), patience);
        // The shop's send-back button for the load may appear before it is enabled, so both are
        // awaited.
        QAbstractButton* sendBack = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sendBack = shop.screen->findChild<QAbstractButton*>(
                                      QStringLiteral("stationDone_") + raised->id))
                && sendBack->isEnabled(),
            patience);
        QVERIFY(shop.screen->findChild<QWidget*>(QStringLiteral("waitingLoad_") + raised->id));
        QTest::mouseClick(sendBack, Qt::LeftButton);

        // The return trip is a new call from the station back to the line.
        std::optional<Call> back;
        // The return call is found by its parent id, which links it to the delivered call.
        QTRY_VERIFY_WITH_TIMEOUT((back = line.callWhere([&](const Call& call) {
            return call.parentCallId == raised->id;
        })),
            patience);
        QTRY_COMPARE_WITH_TIMEOUT(
            line.statusOf(back->id), QStringLiteral("Coming back from Tool shop"), patience);
        QTRY_COMPARE_WITH_TIMEOUT(
            shop.statusOf(back->id), QStringLiteral("Going back to Press line 1"), patience);
        // Once the load is sent back, it no longer waits at the shop.
        QTRY_VERIFY_WITH_TIMEOUT(
            !shop.screen->findChild<QWidget*>(QStringLiteral("waitingLoad_") + raised->id),
            patience);

        forklift.act(back->id, QStringLiteral("accept"));
        QTRY_COMPARE_WITH_TIMEOUT(line.statusOf(back->id),
            QStringLiteral("Coming back from Tool shop · ") + forkliftName, patience);
        // Even after the return call is accepted, the line's button comes back on, so that state
        // no longer blocks a new transport.
        QTRY_VERIFY((button = line.callButton(tooling)) && button->isEnabled());
    }

    // The server may have made the call when the reply is lost: the repeat carries the same
    // request id and gets that call back, so the worker sees "Call sent" and one call exists.
    void aCallLostOnTheWayIsMadeOnce_data()
    {
        // A JSON fault the simulator applies to the next matching request: one closes the
        // connection, the other holds the reply head for 16 s.
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("connection dropped before the server saw it")
            << QByteArray(R"({"method":"POST","path":"/v1/device/calls","close":true})");
        QTest::newRow("reply head after the limit")
            << QByteArray(R"({"method":"POST","path":"/v1/device/calls","headDelayMs":16000})");
    }

    void aCallLostOnTheWayIsMadeOnce()
    {
        QFETCH(QByteArray, fault);
        Simulator sim;
        Terminal line(sim, QStringLiteral("loc-press-line-1"));
        const QString waste = QStringLiteral("ct-waste");
        const auto wasteCalls = [&] {
            return std::count_if(line.controller->calls().begin(), line.controller->calls().end(),
                [&](const Call& call) {
                    return call.callTypeId == waste
                        && call.locationId == QLatin1String("loc-press-line-1");
                });
        };
        // The button is enabled only once the first list has arrived, so the zero count below is a
        // real starting point.
        QTRY_VERIFY(line.callButton(waste) && line.callButton(waste)->isEnabled());
        QCOMPARE(wasteCalls(), 0);
        // The fault is posted only after the list has loaded, so that it hits the call's POST and
        // not the loading.
        QCOMPARE(sim.control(QStringLiteral("faults"), fault), 200);

        line.callButton(waste)->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY(
            (dialog = visibleDialog(line.screen.get(), QStringLiteral("confirmCallDialog"))));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("confirmCallNow")), Qt::LeftButton);

        // Empty while the notice is hidden, so a stale text from before does not count.
        const auto notice = [&] {
            const auto* label = line.screen->findChild<QLabel*>(QStringLiteral("notice"));
            return label && label->isVisible() ? label->text() : QString();
        };
        // "Call sent" shows only after the repeat got its answer, and the single waste call proves
        // the server did not make it twice.
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Call sent"), patience);
        QCOMPARE(wasteCalls(), 1);
        // The sent call blocks another of its type, just as after a normal send.
        QVERIFY(!line.callButton(waste)->isEnabled());
    }
};

KESTROLAN_TEST_MAIN(LocationFlowTest)
#include "location_flow_test.moc"
