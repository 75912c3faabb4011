/*
 * Drives a paired board against the simulator end to end: it waits for the plan, raises a call
 * through the simulator's control endpoint, finds the new row and its banner, has a forklift
 * client accept the call and checks that the plan's moving region changes as the device's clock
 * advances. It then reads the simulator's request log to check that every request carrying the
 * board's token stayed off any path containing "/calls".
 */
#include "api/api_client.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "screens/board/new_call_banner.h"
#include "screens/board/plan_view.h"
#include "support/await.h"
#include "test_runner.h"

#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace kestrolan;
using namespace kestrolan::test;

namespace {

// Returns the call ids shown on the board, taken from widget names: the ten characters of
// "boardCall_" are cut off, so "boardCall_c7" yields "c7". Callers only test membership, so
// findChildren order does not matter.
QStringList callRows(const ClientDevice& board)
{
    QStringList ids;
    for (const QWidget* row : board.root().findChildren<QWidget*>()) {
        if (row->objectName().startsWith(QLatin1String("boardCall_")))
            ids << row->objectName().mid(10);
    }
    return ids;
}

} // namespace

class BoardFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A paired board shows the plant; a call raised at a line shows at once with its banner,
    // and once a truck takes it its dashes run. The board only ever reads its snapshot.
    void aBoardFollowsThePlantLive()
    {
        Simulator sim;
        const QString token = pairThroughApi(sim, DeviceKind::board, QStringLiteral("Hall"));
        ClientDevice board(sim.address(), token);
        board.start();
        // The scene is waited for as well as the screen because later steps call plan->scene()
        // without a null check.
        QVERIFY(board.runUntil(
            [&] {
                const auto* plan = board.find<PlanView>(QStringLiteral("boardPlan"));
                return board.screen() == "boardScreen" && plan && plan->scene();
            },
            10s));
        QCOMPARE(board.find<QLabel>(QStringLiteral("boardTitle"))->text(),
            QStringLiteral("Kestrel Works – Plant North"));
        auto* plan = board.find<PlanView>(QStringLiteral("boardPlan"));
        QVERIFY(plan->scene()->fit());
        // Ids already on the board, so the new call can be found by difference.
        const QStringList before = callRows(board);
        QVERIFY(!before.isEmpty());
        // The channel must be up before the call, or the banner waits for the next 20 s poll.
        QTRY_VERIFY_WITH_TIMEOUT(
            !board.find<QWidget>(QStringLiteral("boardOffline"))->isVisible(), 10000);

        QCOMPARE(sim.control(QStringLiteral("calls"),
                     R"({"locationId":"loc-press-line-1","callTypeId":"ct-full-pallet",)"
                     R"("targetLocationId":"loc-warehouse-inbound"})"),
            201);
        QString id;
        // The lambda is called in place, so each retry rescans the rows; if several rows are new,
        // id keeps the last one found.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString& row : callRows(board))
                    if (!before.contains(row))
                        id = row;
                const auto* banner = board.find<QWidget>(QStringLiteral("boardBanner"));
                return !id.isEmpty() && banner && banner->isVisible();
            }(),
            1000);
        QVERIFY(board.find<NewCallBanner>(QStringLiteral("boardBanner"))
                    ->text()
                    .contains(QStringLiteral("Press line 1")));

        ApiClient truck;
        truck.setBaseUrl(sim.address());
        truck.setToken(pairThroughApi(sim, DeviceKind::forklift, QStringLiteral("fl-07")));
        QVERIFY(await(truck.act(id, QStringLiteral("accept"))).ok());
        QTRY_VERIFY_WITH_TIMEOUT(plan->animating(), 2000);
        // The region is taken once and grabbed twice; advancing the device's test clock by 400 ms,
        // with no real waiting, must change its pixels.
        const QRegion moving = plan->scene()->movingRegion();
        const QImage first = plan->grab(moving.boundingRect()).toImage();
        board.clock.advance(400ms);
        QVERIFY(plan->grab(moving.boundingRect()).toImage() != first);

        const auto log = nlohmann::json::parse(sim.read(QStringLiteral("requests")).toStdString());
        const std::string bearer = "Bearer " + token.toStdString();
        int boardRequests = 0;
        for (const auto& request : log.at("requests")) {
            bool fromBoard = false;
            // A request counts as the board's when any header pair holds the board's bearer value
            // at index 1; the header name is not checked.
            for (const auto& header : request.at("headers"))
                fromBoard = fromBoard || header.at(1) == bearer;
            if (!fromBoard)
                continue;
            ++boardRequests;
            QVERIFY2(request.at("path").get<std::string>().find("/calls") == std::string::npos,
                request.at("path").get<std::string>().c_str());
        }
        // Without at least one matching request, the path check above would never have run.
        QVERIFY(boardRequests > 0);
    }
};

KESTROLAN_TEST_MAIN(BoardFlowTest)
#include "board_flow_test.moc"
