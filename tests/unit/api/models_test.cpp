/*
 * Checks the record readers behind Call, DeviceMe and SetupOptions, the JSON that Assignment
 * writes, and parseTimestamp. call() and device() supply minimal valid records, which each test
 * copies and edits. The cases pin down the defaults for missing keys, which enum spellings are
 * recognised and what unknown ones fall back to, which malformed inputs throw RecordError, that
 * optional keys may be null, and how timestamps with and without a zone become microseconds since
 * the epoch.
 */
#include "api/models.h"
#include "errors/errors.h"
#include "test_runner.h"

#include <QDateTime>
#include <QTest>

using namespace kestrolan;
using nlohmann::json;

namespace {

// Holds every required call key but leaves out optional ones such as note and acceptedAt, so that
// tests can add them.
json call()
{
    return json::parse(R"({"id":"c1","locationId":"l1","locationName":"Dock 1","callTypeId":"t1",
        "callTypeName":"Pallet","callTypeColor":"FF9800","priority":10,"status":"pending",
        "createdAt":"2026-12-15T08:00:00Z"})");
}

// Leaves out kind, location, forklift, operator and flow, so that their defaults show through.
json device()
{
    return json::parse(R"({"deviceId":"d1","name":"Line 3","project":{"name":"Plant"},
        "callTypes":[{"id":"t1","name":"Pallet","color":"FF9800","priority":10}]})");
}

// Returns the time point's raw tick count. The expected values in timestamps_data are
// microseconds, so the ticks are compared as microseconds.
qint64 microsSinceEpoch(Timestamp time)
{
    return time.time_since_epoch().count();
}

} // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bare device checks the defaults: kind location, no location, forklift or operator,
    // operatorRequired false, and a simple flow with no targets. The full device then checks that
    // the nested location, forklift and operator objects land in flat fields.
    void deviceDefaultsAndNesting()
    {
        const DeviceMe minimal = DeviceMe::fromJson(device());
        QCOMPARE(minimal.kind, DeviceKind::location);
        QVERIFY(!minimal.locationId && !minimal.locationName && !minimal.forkliftName);
        QVERIFY(!minimal.operator_);
        QVERIFY(!minimal.operatorRequired);
        QCOMPARE(minimal.projectName, QStringLiteral("Plant"));
        QCOMPARE(minimal.callTypes.front().flow, CallFlow::simple);
        QVERIFY(minimal.callTypes.front().targets.empty());

        json full = device();
        full["kind"] = "forklift";
        full["location"] = { { "id", "l9" }, { "name", "Store" } };
        full["forklift"] = { { "name", "F-02" } };
        full["operator"] = { { "id", "o1" }, { "name", "Ana" }, { "employeeNo", "77" } };
        full["operatorRequired"] = true;
        full["callTypes"][0]["flow"] = "transport";
        full["callTypes"][0]["targets"]
            = json::parse(R"([{"id":"l2","name":"B"},{"id":"l3","name":"C"}])");
        const DeviceMe me = DeviceMe::fromJson(full);
        QCOMPARE(me.kind, DeviceKind::forklift);
        QCOMPARE(me.locationId, QStringLiteral("l9"));
        QCOMPARE(me.forkliftName, QStringLiteral("F-02"));
        QCOMPARE(me.operator_->employeeNo, QStringLiteral("77"));
        QVERIFY(me.operatorRequired);
        QCOMPARE(me.callTypes.front().flow, CallFlow::transport);
        QCOMPARE(me.callTypes.front().targets.size(), size_t(2));
        QCOMPARE(me.callTypes.front().targets.back().name, QStringLiteral("C"));
    }

    // Spellings are matched exactly, including case and form. An unknown kind falls back to
    // location, an unknown status to expired and an unknown flow to simple, so "inProgress" reads
    // expired. Expected values are stored as int, so one column serves all three enums.
    void enumerationFallbacks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("kind board") << "kind" << QByteArray(R"("board")") << int(DeviceKind::board);
        QTest::newRow("kind Board")
            << "kind" << QByteArray(R"("Board")") << int(DeviceKind::location);
        QTest::newRow("kind number") << "kind" << QByteArray("3") << int(DeviceKind::location);
        QTest::newRow("kind null") << "kind" << QByteArray("null") << int(DeviceKind::location);
        QTest::newRow("status in_progress")
            << "status" << QByteArray(R"("in_progress")") << int(CallStatus::inProgress);
        QTest::newRow("status inProgress")
            << "status" << QByteArray(R"("inProgress")") << int(CallStatus::expired);
        QTest::newRow("status unknown")
            << "status" << QByteArray(R"("parked")") << int(CallStatus::expired);
        QTest::newRow("flow transport")
            << "flow" << QByteArray(R"("transport")") << int(CallFlow::transport);
        QTest::newRow("flow other")
            << "flow" << QByteArray(R"("Transport")") << int(CallFlow::simple);
    }

    void enumerationFallbacks()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // kind is a device key, while status and flow are both edited on a call.
        if (key == QLatin1String("kind")) {
            json me = device();
            me["kind"] = json::parse(value.toStdString());
            QCOMPARE(int(DeviceMe::fromJson(me).kind), expected);
            return;
        }
        json c = call();
        c[key.toStdString()] = json::parse(value.toStdString());
        const Call read = Call::fromJson(c);
        QCOMPARE(key == QLatin1String("flow") ? int(read.flow) : int(read.status), expected);
    }

    // These rows must throw: required keys missing, null or of the wrong type, and a priority that
    // has a fraction, is written as 5.0, is text or is past the int range. They also cover a note
    // given as a number, and timestamps that do not parse or name a day that does not exist. An
    // optional key with the wrong type fails, whereas the same key set to null is accepted.
    void malformedRecordsFail_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value"); // empty: the key is removed
        QTest::newRow("id missing") << QByteArray("id") << QByteArray();
        QTest::newRow("id null") << QByteArray("id") << QByteArray("null");
        QTest::newRow("id a number") << QByteArray("id") << QByteArray("5");
        QTest::newRow("status missing") << QByteArray("status") << QByteArray();
        QTest::newRow("priority fraction") << QByteArray("priority") << QByteArray("2.5");
        QTest::newRow("priority whole fraction") << QByteArray("priority") << QByteArray("5.0");
        QTest::newRow("priority text") << QByteArray("priority") << QByteArray(R"("5")");
        QTest::newRow("priority beyond int") << QByteArray("priority") << QByteArray("4294967296");
        QTest::newRow("optional text a number") << QByteArray("note") << QByteArray("1");
        QTest::newRow("bad timestamp") << QByteArray("createdAt") << QByteArray(R"("yesterday")");
        QTest::newRow("impossible date")
            << QByteArray("createdAt") << QByteArray(R"("2026-02-30T10:00:00Z")");
        QTest::newRow("bad optional timestamp")
            << QByteArray("acceptedAt") << QByteArray(R"("soon")");
    }

    void malformedRecordsFail()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        json c = call();
        if (value.isEmpty())
            c.erase(key.toStdString());
        else
            c[key.toStdString()] = json::parse(value.toStdString());
        QVERIFY_THROWS_EXCEPTION(RecordError, Call::fromJson(c));
    }

    // Nulls every optional call key at once and expects a normal read with priority still 10. On
    // the device, null targets and a null location read as empty.
    void optionalValuesMayBeNull()
    {
        json c = call();
        for (const char* key : { "callTypeIcon", "flow", "targetLocationId", "targetLocationName",
                 "stationStatus", "parentCallId", "forkliftName", "note", "acceptedAt" })
            c[key] = nullptr;
        const Call read = Call::fromJson(c);
        QVERIFY(!read.note && !read.acceptedAt && !read.parentCallId);
        QCOMPARE(read.priority, 10);

        json me = device();
        me["callTypes"][0]["targets"] = nullptr;
        me["location"] = nullptr;
        QVERIFY(DeviceMe::fromJson(me).callTypes.front().targets.empty());
    }

    // Every row is the same instant, or that instant plus a fraction. For example, +02:00 at 10:00
    // and -0530 at 02:30 both shift to 08:00 UTC. Fractions are scaled to microseconds: .5 gives
    // 500000, and digits past the sixth are cut rather than rounded, so .987654321 gives 987654.
    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("utcMicros");
        const qint64 base = 1'781'510'400'000'000; // 2026-06-15T08:00:00Z
        QTest::newRow("Z") << "2026-06-15T08:00:00Z" << base;
        QTest::newRow("offset with colon") << "2026-06-15T10:00:00+02:00" << base;
        QTest::newRow("offset without colon") << "2026-06-15T02:30:00-0530" << base;
        QTest::newRow("microseconds") << "2026-06-15T08:00:00.123456Z" << base + 123'456;
        QTest::newRow("nanoseconds cut") << "2026-06-15T08:00:00.987654321Z" << base + 987'654;
        QTest::newRow("tenths") << "2026-06-15T08:00:00.5Z" << base + 500'000;
    }

    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(qint64, utcMicros);
        QCOMPARE(microsSinceEpoch(parseTimestamp(text)), utcMicros);
    }

    // With no Z and no offset, the text is read in the machine's local zone, so the expected value
    // comes from QDateTime with Qt::LocalTime. The 250 microseconds lie below QDateTime's
    // millisecond precision, so they are added separately.
    void timestampWithoutZoneIsLocalTime()
    {
        const QDateTime local(QDate(2026, 6, 15), QTime(8, 0), Qt::LocalTime);
        QCOMPARE(microsSinceEpoch(parseTimestamp(QStringLiteral("2026-06-15T08:00:00.000250"))),
            local.toMSecsSinceEpoch() * 1000 + 250);
    }

    // A location is a station only when its kind is spelled exactly "station", so "Station" or a
    // missing kind reads false. A forklift reads false even with kind "station". current becomes
    // an Assignment plus an optional name. A board needs no id and has no name, while a location
    // without locationId throws.
    void setupOptions()
    {
        const json options = json::parse(R"({"project":{"name":"Plant"},
            "locations":[{"id":"l1","name":"Dock","kind":"station"},{"id":"l2","name":"Line","kind":"Station"},
                         {"id":"l3","name":"Store"}],
            "forklifts":[{"id":"f1","name":"F-01","kind":"station"}],
            "current":{"kind":"forklift","forkliftId":"f1","name":"Truck"}})");
        const SetupOptions read = SetupOptions::fromJson(options);
        QCOMPARE(read.locations.size(), size_t(3));
        QVERIFY(read.locations[0].isStation);
        QVERIFY(!read.locations[1].isStation);
        QVERIFY(!read.locations[2].isStation);
        QVERIFY(!read.forklifts[0].isStation);
        QCOMPARE(read.current, (Assignment { DeviceKind::forklift, QStringLiteral("f1") }));
        QCOMPARE(read.currentName, QStringLiteral("Truck"));

        json board = options;
        board["current"] = { { "kind", "board" } };
        QCOMPARE(
            SetupOptions::fromJson(board).current, (Assignment { DeviceKind::board, QString() }));
        QVERIFY(!SetupOptions::fromJson(board).currentName);

        json missingId = options;
        missingId["current"] = { { "kind", "location" } };
        QVERIFY_THROWS_EXCEPTION(RecordError, SetupOptions::fromJson(missingId));
    }

    // dump() is compared as text, so key order is checked too: kind comes first, then the id key
    // named after the kind. A board has no id key.
    void assignmentKeepsKeyOrder()
    {
        QCOMPARE(Assignment({ DeviceKind::location, QStringLiteral("l1") }).toJson().dump(),
            std::string(R"({"kind":"location","locationId":"l1"})"));
        QCOMPARE(Assignment({ DeviceKind::forklift, QStringLiteral("f1") }).toJson().dump(),
            std::string(R"({"kind":"forklift","forkliftId":"f1"})"));
        QCOMPARE(Assignment({ DeviceKind::board, QString() }).toJson().dump(),
            std::string(R"({"kind":"board"})"));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(ModelsTest)
#include "models_test.moc"
