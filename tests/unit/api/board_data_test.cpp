/*
 * Checks BoardData::fromJson against one full board snapshot and many one-key variants of it.
 * snapshot() builds the baseline document, changed() rewrites or removes a single key by JSON
 * pointer, and each data-driven slot parses the edited copy its rows describe. The rows pin down
 * which keys may be absent or null, which number fields accept whole values, which inputs must
 * throw RecordError, and how leniently a shape's points array is read. numberAt maps each tested
 * pointer back to the field it lands in, so one slot can check all six number fields.
 */
#include "api/board_data.h"
#include "errors/errors.h"
#include "test_runner.h"

#include <QTest>

#include <utility>

using namespace kestrolan;
using nlohmann::json;

namespace {

// Parses a fresh copy on every call, so a test can edit it without affecting any other. It holds
// every key BoardData reads, plus a third shape with the unknown type "mystery" and a top-level
// "unknown" object, which parsing must tolerate.
json snapshot()
{
    return json::parse(R"({
        "plan": {
            "widthM": 40.5, "heightM": 20,
            "shapes": [
                {"type": "wall", "points": [0, 0, 5, 0.5], "thickness": 0.2},
                {"type": "zone", "x": 1, "w": 2, "color": "#ff0000", "name": "A"},
                {"type": "mystery"}
            ],
            "locations": [{"id": "l1", "name": "Dock", "xM": 3, "yM": 4.5}],
            "image": {"version": "v7"}
        },
        "today": {"completed": 12, "avgAcceptSeconds": 95},
        "project": {"name": "Plant"},
        "calls": [{"id": "c1", "locationId": "l1", "locationName": "Dock", "callTypeId": "t1",
            "callTypeName": "Pallet", "callTypeColor": "FF9800", "priority": 1,
            "status": "pending", "createdAt": "2026-12-15T08:00:00Z"}],
        "paths": {"c1": [{"x": 1, "y": 2}, {"x": 3.5, "y": 4}]},
        "lateAfterMinutes": 10,
        "unknown": {"ignored": true}
    })");
}

// `value` empty: the key is removed; otherwise the JSON text put under `pointer`.
json changed(const QByteArray& pointer, const QByteArray& value)
{
    // Each call starts from a new snapshot, so every row edits the same baseline.
    json result = snapshot();
    const json::json_pointer at(pointer.toStdString());
    // Removal goes through the parent: "/plan/image" erases key "image" from the object at
    // "/plan". Assignment through operator[] with a pointer creates the key if it is absent.
    if (value.isEmpty())
        result[at.parent_pointer()].erase(at.back());
    else
        result[at] = json::parse(value.toStdString());
    return result;
}

// The number that `pointer` names in the snapshot, as read.
double numberAt(const BoardData& data, const QByteArray& pointer)
{
    // Any pointer not matched here falls through to the first point of route c1 and reads its y.
    // It therefore suits only the six pointers listed in numbersAcceptWholeValues_data.
    if (pointer == "/plan/widthM")
        return data.widthM;
    if (pointer == "/plan/heightM")
        return data.heightM;
    if (pointer == "/plan/locations/0/xM")
        return data.locations.at(0).xM;
    if (pointer == "/plan/locations/0/yM")
        return data.locations.at(0).yM;
    // at() throws if route c1 or its first point is missing, so a lost route fails the test
    // instead of reading a default.
    const Pt& point = data.paths.at(QStringLiteral("c1")).at(0);
    return pointer == "/paths/c1/0/x" ? point.x : point.y;
}

} // namespace

// Each private slot is one QTest case, and a slot ending in _data supplies the rows that the slot
// of the same name fetches.
class BoardDataTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whole JSON numbers such as heightM 20 must come out as doubles. Shapes keep their order, and
    // the unknown "mystery" type is kept rather than dropped. The top-level "unknown" key is
    // ignored.
    void readsEveryKey()
    {
        const BoardData data = BoardData::fromJson(snapshot());
        QCOMPARE(data.projectName, QStringLiteral("Plant"));
        QCOMPARE(data.widthM, 40.5);
        QCOMPARE(data.heightM, 20.0);
        QCOMPARE(data.shapes.size(), size_t(3));
        QCOMPARE(data.shapes[1].type, QStringLiteral("zone"));
        // raw is compared with the source element as a whole, so the zone's extra keys x, w, color
        // and name must survive untouched.
        QVERIFY(data.shapes[1].raw == snapshot()["plan"]["shapes"][1]);
        QCOMPARE(data.shapes[2].type, QStringLiteral("mystery"));
        QCOMPARE(data.locations, (std::vector<PlanLocation> { { "l1", "Dock", 3.0, 4.5 } }));
        QCOMPARE(data.imageVersion, QStringLiteral("v7"));
        QCOMPARE(data.calls.size(), size_t(1));
        QCOMPARE(data.calls.front().id, QStringLiteral("c1"));
        QCOMPARE(data.paths.size(), size_t(1));
        QCOMPARE(data.paths.at("c1"), (std::vector<Pt> { { 1, 2 }, { 3.5, 4 } }));
        QCOMPARE(data.completed, 12);
        QCOMPARE(data.avgAcceptSeconds, 95);
        QCOMPARE(data.lateAfterMinutes, 10);
    }

    // An empty value removes the key and "null" stores JSON null, and both must read the same. For
    // example, removing /plan/image and nulling its version both give no imageVersion. The two
    // columns a row does not target keep their snapshot values: v7, 95 and one route.
    void optionalKeys_data()
    {
        QTest::addColumn<QByteArray>("pointer");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<QString>>("imageVersion");
        QTest::addColumn<std::optional<int>>("avgAcceptSeconds");
        QTest::addColumn<int>("routes");
        const std::optional<QString> v7 = QStringLiteral("v7");
        const std::optional<QString> noImage;
        const std::optional<int> avg = 95;
        const std::optional<int> noAvg;
        QTest::newRow("paths absent") << QByteArray("/paths") << QByteArray() << v7 << avg << 0;
        QTest::newRow("paths null") << QByteArray("/paths") << QByteArray("null") << v7 << avg << 0;
        // An empty route array still counts as a route, because the map keeps key c1 and the count
        // stays 1.
        QTest::newRow("route empty")
            << QByteArray("/paths/c1") << QByteArray("[]") << v7 << avg << 1;
        QTest::newRow("image absent")
            << QByteArray("/plan/image") << QByteArray() << noImage << avg << 1;
        QTest::newRow("image null")
            << QByteArray("/plan/image") << QByteArray("null") << noImage << avg << 1;
        QTest::newRow("image without version")
            << QByteArray("/plan/image") << QByteArray("{}") << noImage << avg << 1;
        QTest::newRow("version null")
            << QByteArray("/plan/image/version") << QByteArray("null") << noImage << avg << 1;
        QTest::newRow("average absent")
            << QByteArray("/today/avgAcceptSeconds") << QByteArray() << v7 << noAvg << 1;
        QTest::newRow("average null")
            << QByteArray("/today/avgAcceptSeconds") << QByteArray("null") << v7 << noAvg << 1;
    }
    void optionalKeys()
    {
        QFETCH(QByteArray, pointer);
        QFETCH(QByteArray, value);
        const BoardData data = BoardData::fromJson(changed(pointer, value));
        QTEST(data.imageVersion, "imageVersion");
        QTEST(data.avgAcceptSeconds, "avgAcceptSeconds");
        // size() is cast to int to match the column's type, since QTEST compares against the
        // column fetched by name.
        QTEST(int(data.paths.size()), "routes");
    }

    void numbersAcceptWholeValues_data()
    {
        QTest::addColumn<QByteArray>("pointer");
        QTest::newRow("width") << QByteArray("/plan/widthM");
        QTest::newRow("height") << QByteArray("/plan/heightM");
        QTest::newRow("location x") << QByteArray("/plan/locations/0/xM");
        QTest::newRow("location y") << QByteArray("/plan/locations/0/yM");
        QTest::newRow("point x") << QByteArray("/paths/c1/0/x");
        QTest::newRow("point y") << QByteArray("/paths/c1/0/y");
    }
    void numbersAcceptWholeValues()
    {
        QFETCH(QByteArray, pointer);
        // Each field gets four spellings. "7" and "7.0" both read 7.0, "7.25" keeps its fraction,
        // and "-1e2" checks the exponent form, which reads -100.
        const std::pair<const char*, double> numbers[]
            = { { "7", 7.0 }, { "7.0", 7.0 }, { "7.25", 7.25 }, { "-1e2", -100.0 } };
        for (const auto& [text, value] : numbers) {
            // changed() parses the text as JSON, so "7" arrives as an integer value and "7.0" as a
            // floating one. A double field must accept both.
            const BoardData data = BoardData::fromJson(changed(pointer, text));
            QCOMPARE(numberAt(data, pointer), value);
        }
    }

    // Each row breaks one thing, and the board must then fail. Integer fields are stricter than
    // doubles: completed rejects 12.0 and 1e1 even though both equal whole numbers. A value past
    // the int range must fail rather than wrap. An empty pointer stands for the whole document, as
    // in "not an object".
    void malformedSnapshotsFail_data()
    {
        QTest::addColumn<QByteArray>("pointer");
        QTest::addColumn<QByteArray>("value"); // empty: the key is removed
        const auto row = [](const char* name, const char* pointer, const char* value) {
            QTest::newRow(name) << QByteArray(pointer) << QByteArray(value);
        };
        row("not an object", "", "[]");
        row("plan missing", "/plan", "");
        row("plan null", "/plan", "null");
        row("plan an array", "/plan", "[]");
        row("width missing", "/plan/widthM", "");
        row("width as text", "/plan/widthM", R"("40")");
        row("height null", "/plan/heightM", "null");
        row("shapes missing", "/plan/shapes", "");
        row("shapes null", "/plan/shapes", "null");
        row("shape not an object", "/plan/shapes/0", "1");
        row("shape without type", "/plan/shapes/0", R"({"points": []})");
        row("shape type a number", "/plan/shapes/0/type", "3");
        row("locations missing", "/plan/locations", "");
        // The empty value removes only the id key, so the location object itself stays in the
        // list.
        row("location without id", "/plan/locations/0/id", "");
        row("location name null", "/plan/locations/0/name", "null");
        row("location x as text", "/plan/locations/0/xM", R"("3")");
        row("location y missing", "/plan/locations/0/yM", "");
        row("image a text", "/plan/image", R"("v7")");
        row("version a number", "/plan/image/version", "7");
        row("today missing", "/today", "");
        row("completed missing", "/today/completed", "");
        row("completed with a fraction", "/today/completed", "12.5");
        row("completed whole with a fraction", "/today/completed", "12.0");
        row("completed with an exponent", "/today/completed", "1e1");
        row("completed as text", "/today/completed", R"("12")");
        row("completed beyond int", "/today/completed", "4294967296");
        row("average with a fraction", "/today/avgAcceptSeconds", "95.0");
        row("average as text", "/today/avgAcceptSeconds", R"("95")");
        row("project missing", "/project", "");
        row("project name missing", "/project/name", "");
        row("project name a number", "/project/name", "1");
        row("calls missing", "/calls", "");
        row("calls null", "/calls", "null");
        // A single bad field inside one call must fail the whole board rather than drop that call.
        row("call malformed", "/calls/0/priority", "2.5");
        row("paths an array", "/paths", "[]");
        row("route null", "/paths/c1", "null");
        row("route an object", "/paths/c1", "{}");
        row("point not an object", "/paths/c1/0", "[1, 2]");
        row("point without y", "/paths/c1/0/y", "");
        row("point x as text", "/paths/c1/0/x", R"("1")");
        row("late threshold missing", "/lateAfterMinutes", "");
        row("late threshold with a fraction", "/lateAfterMinutes", "10.0");
        row("late threshold null", "/lateAfterMinutes", "null");
    }
    void malformedSnapshotsFail()
    {
        QFETCH(QByteArray, pointer);
        QFETCH(QByteArray, value);
        // changed() removes keys through the parent and cannot take the root pointer, so for an
        // empty pointer the row's value is parsed as the entire document.
        const json broken
            = pointer.isEmpty() ? json::parse(value.toStdString()) : changed(pointer, value);
        // The row passes only if a RecordError escapes. Any other exception, or none at all, fails
        // it.
        QVERIFY_THROWS_EXCEPTION(RecordError, BoardData::fromJson(broken));
    }

    // The painter's other keys are its own; only "points" is read, and never fails.
    void shapePoints_data()
    {
        // The rows edit the first shape, a wall whose snapshot points are [0, 0, 5, 0.5]. Any
        // value that is not an array of numbers gives an empty list instead of an error, so a
        // single text entry among numbers discards all four. An odd count is kept as it is.
        QTest::addColumn<QByteArray>("points"); // empty: the key is removed
        QTest::addColumn<std::vector<double>>("expected");
        QTest::newRow("absent") << QByteArray() << std::vector<double> {};
        QTest::newRow("null") << QByteArray("null") << std::vector<double> {};
        QTest::newRow("numbers") << QByteArray("[0, 1.5, -2, 3e1]")
                                 << std::vector<double> { 0, 1.5, -2, 30 };
        QTest::newRow("odd count kept")
            << QByteArray("[1, 2, 3]") << std::vector<double> { 1, 2, 3 };
        QTest::newRow("not an array") << QByteArray(R"("0,0,1,1")") << std::vector<double> {};
        QTest::newRow("a text among numbers")
            << QByteArray(R"([0, "1", 2, 3])") << std::vector<double> {};
    }
    void shapePoints()
    {
        QFETCH(QByteArray, points);
        const BoardData data = BoardData::fromJson(changed("/plan/shapes/0/points", points));
        QTEST(data.shapes.front().points, "expected");
        // raw keeps whatever "points" value was given, even when it read as empty; only removing
        // the key drops it from raw.
        QCOMPARE(data.shapes.front().raw.contains("points"), !points.isEmpty());
    }
};

KESTROLAN_TEST_GUILESS_MAIN(BoardDataTest)
#include "board_data_test.moc"
