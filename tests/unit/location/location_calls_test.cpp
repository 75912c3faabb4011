/*
 * Checks how the location screen's call helpers treat calls seen from one station.
 * splitLocationCalls sorts a list into loads waiting here and open calls and collects the call
 * types still open, and cancellable decides whether this station may cancel a call. openCallTitle,
 * openCallStatus and minutesSince turn a call into the texts shown. A small builder derives place
 * names from whether a location is `here`, so each row's expected text can be read straight off
 * it; most checks are data-driven, with a _data slot adding rows that the matching slot fetches
 * one by one.
 */
#include "calls/call_rules.h"
#include "screens/location/location_calls.h"
#include "support/records.h"
#include "test_runner.h"

#include <QLocale>
#include <QTest>

// Lets Call travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(kestrolan::Call)

using namespace std::chrono_literals;

namespace kestrolan {

namespace {

// The station the device stands at; every split, cancel and status check is made from here.
const QString here = QStringLiteral("loc-here");

// A null C string becomes nullopt, anything else UTF-8 text, so rows leave optional fields out by
// passing nullptr.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// A call of type "t1" from `from`, named after its place so that texts are easy to read.
Call call(const QString& id, const QString& from, const char* target = nullptr,
    const char* stationStatus = nullptr, const char* parent = nullptr)
{
    return test::callOf(id)
        .with(&Call::locationId, from)
        .with(
            &Call::locationName, from == here ? QStringLiteral("Press 2") : QStringLiteral("Store"))
        .with(&Call::callTypeId, QStringLiteral("t-") + id)
        .with(&Call::callTypeName, QStringLiteral("Pallet"))
        .with(&Call::targetLocationId, text(target))
        .with(&Call::targetLocationName,
            target ? std::optional<QString>(QString::fromUtf8(target) == here
                    ? QStringLiteral("Press 2")
                    : QStringLiteral("Dock"))
                   : std::nullopt)
        .with(&Call::stationStatus, text(stationStatus))
        .with(&Call::parentCallId, text(parent));
}

} // namespace

class LocationCallsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the locale so numbers in the expected texts do not depend on the machine running the
    // tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    // By these rows, only a call from another station that targets `here` with station status
    // "waiting" is a waiting load, and only an own call with no station status and no parent is
    // both open-typed and cancellable.
    void classification_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("waitingLoad");
        QTest::addColumn<bool>("opensType");
        QTest::addColumn<bool>("cancellable");

        QTest::newRow("own call") << call("a", here) << false << true << true;
        QTest::newRow("own transport") << call("a", here, "loc-dock") << false << true << true;
        QTest::newRow("another station's call")
            << call("a", "loc-store") << false << false << false;
        QTest::newRow("load waiting here")
            << call("a", "loc-store", "loc-here", "waiting") << true << false << false;
        // A "waiting" station status alone takes an own call's type out of the open set and makes
        // it uncancellable, though the call stays in openCalls.
        QTest::newRow("own load waiting elsewhere")
            << call("a", here, "loc-dock", "waiting") << false << false << false;
        // A parent id marks a load going back, which this station can no longer cancel.
        QTest::newRow("own load returning")
            << call("a", here, "loc-dock", nullptr, "p1") << false << false << false;
        QTest::newRow("load returning to another station")
            << call("a", "loc-store", "loc-here", nullptr, "p1") << false << false << false;
        QTest::newRow("delivered, no longer waiting")
            << call("a", "loc-store", "loc-here", "done") << false << false << false;
    }

    void classification()
    {
        QFETCH(Call, call);
        QFETCH(bool, waitingLoad);
        QFETCH(bool, opensType);
        QFETCH(bool, cancellable);

        const LocationCalls split = splitLocationCalls({ call }, here);
        // Each call lands in exactly one of the two lists, so the open count is the complement of
        // the waiting count.
        QCOMPARE(split.waitingLoads.size(), std::size_t(waitingLoad ? 1 : 0));
        QCOMPARE(split.openCalls.size(), std::size_t(waitingLoad ? 0 : 1));
        QCOMPARE(split.openTypes.contains(call.callTypeId), opensType);
        QCOMPARE(kestrolan::cancellable(call, here), cancellable);
    }

    // Splitting is stable: with calls 1 to 5 mixed, waiting loads keep the order 2, 4 and open
    // calls keep 1, 3, 5.
    void keepsListOrder()
    {
        const LocationCalls split = splitLocationCalls(
            { call("1", here), call("2", "loc-store", "loc-here", "waiting"),
                call("3", "loc-store"), call("4", "loc-store", "loc-here", "waiting"),
                call("5", here, "loc-dock", nullptr, "p") },
            here);
        QStringList waiting, open;
        for (const Call& c : split.waitingLoads)
            waiting << c.id;
        for (const Call& c : split.openCalls)
            open << c.id;
        QCOMPARE(waiting, QStringList({ "2", "4" }));
        QCOMPARE(open, QStringList({ "1", "3", "5" }));
    }

    // With an empty location nothing matches: call 1 is not own, so no type opens, and call 2
    // targeting loc-here is not waiting here, so both end in openCalls.
    void deviceWithoutLocationOwnsNothing()
    {
        const LocationCalls split
            = splitLocationCalls({ call("1", here), call("2", "x", "loc-here", "waiting") }, {});
        QVERIFY(split.openTypes.isEmpty());
        QVERIFY(split.waitingLoads.empty());
        QCOMPARE(split.openCalls.size(), std::size_t(2));
    }

    // The arrow and target name appear only for a call with a target and no parent; a returning
    // load shows just the type name.
    void titles()
    {
        QCOMPARE(openCallTitle(call("a", here, "loc-dock")), QStringLiteral("Pallet → Dock"));
        QCOMPARE(openCallTitle(call("a", here)), QStringLiteral("Pallet"));
        QCOMPARE(
            openCallTitle(call("a", here, "loc-dock", nullptr, "p")), QStringLiteral("Pallet"));
    }

    void statusLines_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("line");

        // Copies the built call and sets the status and forklift name, which the builder leaves
        // alone.
        const auto with = [](Call c, CallStatus status, const char* forklift) {
            c.status = status;
            c.forkliftName = text(forklift);
            return c;
        };
        QTest::newRow("pending") << with(call("a", here), CallStatus::pending, nullptr)
                                 << "Waiting for a forklift · 7 min ago";
        QTest::newRow("accepted") << with(call("a", here), CallStatus::accepted, "FL-1")
                                  << "FL-1 is on the way";
        QTest::newRow("in progress")
            << with(call("a", here), CallStatus::inProgress, "FL-1") << "FL-1 is on the way";
        // A missing forklift name is left empty, not replaced, so the line starts with a space.
        QTest::newRow("accepted, forklift unnamed")
            << with(call("a", here), CallStatus::accepted, nullptr) << " is on the way";
        QTest::newRow("arrived") << with(call("a", here), CallStatus::arrived, "FL-1")
                                 << "FL-1 picked it up";
        QTest::newRow("unknown status falls back to waiting") << with(call("a", "loc-store"),
            CallStatus::expired, "FL-1") << "Waiting for a forklift · 7 min ago";
        // A "waiting" station status wins over both status and parent and names the target, here
        // Dock.
        QTest::newRow("waiting at a station beats the status")
            << with(call("a", here, "loc-dock", "waiting", "p"), CallStatus::arrived, "FL-1")
            << "Waiting at Dock";
        // An own call with a parent reads as going back to its target, then the forklift's name.
        QTest::newRow("own load going back") << with(call("a", here, "loc-dock", nullptr, "p"),
            CallStatus::accepted, "FL-2") << "Going back to Dock · FL-2";
        // A load from elsewhere with a parent reads as coming back from its source, Store, with no
        // forklift named.
        QTest::newRow("load coming back, no forklift yet")
            << with(call("a", "loc-store", "loc-here", nullptr, "p"), CallStatus::pending, nullptr)
            << "Coming back from Store";
    }

    void statusLines()
    {
        QFETCH(Call, call);
        QFETCH(QString, line);
        // The third argument is the minute count that pending lines show, here 7.
        QCOMPARE(openCallStatus(call, here, 7), line);
    }

    // The server knows each action by its own word in the request's path.
    void actionsGoOutAsTheServersWords_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("word");
        QTest::newRow("accept") << int(CallAction::accept) << "accept";
        QTest::newRow("arrive") << int(CallAction::arrive) << "arrive";
        QTest::newRow("complete") << int(CallAction::complete) << "complete";
        QTest::newRow("release") << int(CallAction::release) << "release";
        QTest::newRow("cancel") << int(CallAction::cancel) << "cancel";
    }

    void actionsGoOutAsTheServersWords()
    {
        QFETCH(int, action);
        QFETCH(QString, word);
        QCOMPARE(actionName(CallAction(action)), word);
    }

    // Seconds become whole minutes with the remainder dropped, so 119 s gives 1; a creation time
    // after now gives 0, never a negative count.
    void minutes_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<int>("minutes");

        QTest::newRow("just now") << 0 << 0;
        QTest::newRow("truncated") << 119 << 1;
        QTest::newRow("whole") << 3600 << 60;
        QTest::newRow("device clock behind the server") << -90 << 0;
    }

    void minutes()
    {
        QFETCH(int, secondsAgo);
        QFETCH(int, minutes);
        // A fixed instant 20000 days past the epoch keeps the result independent of the real
        // clock.
        const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
        const Timestamp created = std::chrono::time_point_cast<std::chrono::microseconds>(
            now - std::chrono::seconds(secondsAgo));
        QCOMPARE(minutesSince(created, now), minutes);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::LocationCallsTest)
#include "location_calls_test.moc"
