/*
 * Tests the simulator's business rules through its device HTTP API: the call lifecycle and its
 * error codes, station waiting loads and return trips, create checks and repeated client request
 * ids, one job per forklift, token checks, pairing and its lockout, device settings and
 * assignment, the limit of three boards, operator sign-in, board figures and the demo driver under
 * a fast clock. init builds a fresh SimFixture before every test function and data row and pairs
 * seven devices, keeping their tokens under short actor names. The helpers create, act and raise
 * send requests as one of those actors. Tests move time with the control API's /clock endpoint, so
 * lockouts and shift lengths are checked without real waiting.
 */
#include "core/demo_driver.h"
#include "support/sim_fixture.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan::sim;
using namespace kestrolan::sim::test;
using nlohmann::json;

namespace {

// Returns the string stored at key, or a null QString when the key is missing or holds a
// non-string such as null or a number, so callers can compare or test isEmpty without checking the
// type first.
QString text(const json& value, const char* key)
{
    return value.contains(key) && value[key].is_string()
        ? QString::fromStdString(value[key].get<std::string>())
        : QString();
}

} // namespace

class SimRulesTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init before each test function and each data row, so every row starts with a new
    // fixture and freshly paired devices.
    std::unique_ptr<SimFixture> sim;
    // Maps actor names (loc, other, station, fl, fl2, flop, board) to bearer tokens; filled in
    // init.
    QHash<QString, QString> tokens;

    Reply create(const QString& actor, const json& body)
    {
        return sim->send("POST", QStringLiteral("/v1/device/calls"), body, tokens[actor]);
    }
    Reply act(const QString& actor, const QString& callId, const QString& action)
    {
        // finish and dismiss are station actions and go under /station/. Every other action name,
        // unknown ones included, is posted straight after the call id, which is how the fly row
        // reaches a NOT_FOUND.
        const bool station
            = action == QLatin1String("finish") || action == QLatin1String("dismiss");
        const QString path = QStringLiteral("/v1/device/calls/") + callId
            + (station ? QStringLiteral("/station/") : QStringLiteral("/")) + action;
        return sim->send("POST", path, nullptr, tokens[actor]);
    }
    QString raise(const QString& type, const std::optional<QString>& target = std::nullopt,
        const QString& requestId = QStringLiteral("r-1"))
    {
        json body { { "callTypeId", type.toStdString() },
            { "clientRequestId", requestId.toStdString() } };
        if (target)
            body["targetLocationId"] = target->toStdString();
        const Reply reply = create(QStringLiteral("loc"), body);
        if (reply.status != 201)
            qFatal("creating the call failed with %d", reply.status);
        return text(reply.body, "id");
    }

private Q_SLOTS:
    void init()
    {
        // Each pairing returns that device's token. fl-01 is the forklift that needs a signed-in
        // operator, as the OPERATOR_REQUIRED rows show.
        sim = std::make_unique<SimFixture>();
        tokens.clear();
        tokens[QStringLiteral("loc")]
            = sim->pair(QStringLiteral("location"), QStringLiteral("loc-press-line-3"));
        tokens[QStringLiteral("other")]
            = sim->pair(QStringLiteral("location"), QStringLiteral("loc-press-line-4"));
        tokens[QStringLiteral("station")]
            = sim->pair(QStringLiteral("location"), QStringLiteral("loc-empties-store"));
        tokens[QStringLiteral("fl")]
            = sim->pair(QStringLiteral("forklift"), QStringLiteral("fl-07"));
        tokens[QStringLiteral("fl2")]
            = sim->pair(QStringLiteral("forklift"), QStringLiteral("fl-08"));
        tokens[QStringLiteral("flop")]
            = sim->pair(QStringLiteral("forklift"), QStringLiteral("fl-01"));
        tokens[QStringLiteral("board")] = sim->pair(QStringLiteral("board"));
    }

    // Each step is "actor action expected": the call's status after a successful step, with
    // "+station status" when it has one, or the error code of a refusal.
    void lifecycle_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("steps");
        const QString simple = QStringLiteral("ct-empty-pallets");
        const QString returns = QStringLiteral("ct-returns");
        const QString empties = QStringLiteral("loc-empties-store");
        // A simple call is finished either by a second arrive or by complete straight after
        // accept.
        QTest::newRow("simple job: arrive, then arrive again finishes")
            << simple << QString()
            << QStringList { "fl accept accepted", "fl arrive arrived", "fl arrive completed" };
        QTest::newRow("simple job may be completed at once")
            << simple << QString() << QStringList { "fl accept accepted", "fl complete completed" };
        // A forklift that comes too late may neither accept nor arrive, while the holder accepting
        // again still answers accepted.
        QTest::newRow("second forklift is too late")
            << simple << QString()
            << QStringList { "fl accept accepted", "fl2 accept CALL_ALREADY_TAKEN",
                   "fl2 arrive CALL_ALREADY_TAKEN", "fl accept accepted" };
        QTest::newRow("release offers the call again")
            << simple << QString()
            << QStringList { "fl accept accepted", "fl release pending", "fl2 accept accepted" };
        QTest::newRow("no release after arrival")
            << simple << QString()
            << QStringList { "fl accept accepted", "fl arrive arrived",
                   "fl release INVALID_TRANSITION" };
        QTest::newRow("pending call cannot be worked")
            << simple << QString()
            << QStringList { "fl arrive INVALID_TRANSITION", "fl complete INVALID_TRANSITION",
                   "fl release INVALID_TRANSITION" };
        QTest::newRow("cancelled call is gone for forklifts")
            << simple << QString()
            << QStringList { "loc cancel cancelled", "fl accept CALL_NOT_OPEN",
                   "loc cancel CALL_NOT_OPEN" };
        QTest::newRow("cancel while a forklift drives")
            << simple << QString()
            << QStringList { "fl accept accepted", "loc cancel cancelled",
                   "fl arrive CALL_NOT_OPEN" };
        QTest::newRow("only the calling location cancels")
            << simple << QString()
            << QStringList { "other cancel FORBIDDEN", "fl cancel FORBIDDEN",
                   "board accept FORBIDDEN" };
        QTest::newRow("locations do not drive")
            << simple << QString() << QStringList { "loc accept FORBIDDEN" };
        QTest::newRow("operator required on fl-01")
            << simple << QString() << QStringList { "flop accept OPERATOR_REQUIRED" };
        QTest::newRow("unknown action")
            << simple << QString() << QStringList { "fl fly NOT_FOUND" };
        // For a transport call, complete is refused until the forklift has arrived, and a repeated
        // arrive stays arrived. Completing at a station target leaves the load waiting there,
        // after which the call is no longer open.
        QTest::newRow("transport: picked up, then dropped off at a station")
            << returns << empties
            << QStringList { "fl accept accepted", "fl complete INVALID_TRANSITION",
                   "fl arrive arrived", "fl arrive arrived", "fl complete completed+waiting",
                   "fl release CALL_NOT_OPEN" };
        // Only the station device can finish a waiting load. Finishing sends it back and answers
        // with the new pending return call, so a second finish finds nothing waiting.
        QTest::newRow("waiting load sent back")
            << returns << empties
            << QStringList { "fl accept accepted", "fl arrive arrived",
                   "fl complete completed+waiting", "other finish NOT_AT_STATION",
                   "loc finish NOT_AT_STATION", "station finish pending",
                   "station finish NOT_AT_STATION" };
        // Dismissing before any load is waiting is refused; dismissing a waiting load gives
        // completed with station status dismissed, and nothing is left to finish.
        QTest::newRow("waiting load removed")
            << returns << empties
            << QStringList { "station dismiss NOT_AT_STATION", "fl accept accepted",
                   "fl arrive arrived", "fl complete completed+waiting",
                   "station dismiss completed+dismissed", "station finish NOT_AT_STATION" };
    }

    void lifecycle()
    {
        QFETCH(QString, type);
        QFETCH(QString, target);
        QFETCH(QStringList, steps);
        // An empty target column means no target is sent at all.
        const QString callId = raise(type, target.isEmpty() ? std::nullopt : std::optional(target));
        for (const QString& step : std::as_const(steps)) {
            const QStringList parts = step.split(QLatin1Char(' '));
            const Reply reply = act(parts[0], callId, parts[1]);
            // A status below 400 counts as success and yields the call's status, plus
            // +stationStatus when one is present; a refusal yields its error code. Example: a
            // transport completed at the station gives completed+waiting.
            QString outcome = reply.status < 400 ? text(reply.body, "status") : reply.code();
            if (reply.status < 400 && !text(reply.body, "stationStatus").isEmpty())
                outcome += QLatin1Char('+') + text(reply.body, "stationStatus");
            QVERIFY2(outcome == parts[2], qPrintable(step + QStringLiteral(" gave ") + outcome));
            // Every refusal must carry a message along with its code.
            QVERIFY2(reply.status < 400 || reply.body.contains("message"), qPrintable(step));
        }
    }

    void sendBackCreatesReturnTrip()
    {
        const QString callId
            = raise(QStringLiteral("ct-returns"), QStringLiteral("loc-empties-store"));
        act(QStringLiteral("fl"), callId, QStringLiteral("accept"));
        act(QStringLiteral("fl"), callId, QStringLiteral("arrive"));
        act(QStringLiteral("fl"), callId, QStringLiteral("complete"));

        // The waiting load shows at both ends, and only there.
        const auto listed = [&](const QString& actor) {
            // Collects the ids of the calls in the actor's active list.
            QStringList ids;
            for (const json& c :
                sim->send("GET", QStringLiteral("/v1/device/calls/active"), nullptr, tokens[actor])
                    .body)
                ids.append(text(c, "id"));
            return ids;
        };
        QVERIFY(listed(QStringLiteral("station")).contains(callId));
        QVERIFY(listed(QStringLiteral("loc")).contains(callId));
        QVERIFY(!listed(QStringLiteral("other")).contains(callId));
        QVERIFY(!listed(QStringLiteral("fl")).contains(callId));

        // Finishing at the station answers with the new return call: parentCallId points to the
        // original, and the call runs from the station back to loc-press-line-3. A forklift can
        // see it, and the original load leaves the station's list.
        const Reply back = act(QStringLiteral("station"), callId, QStringLiteral("finish"));
        QCOMPARE(back.status, 200);
        QCOMPARE(text(back.body, "parentCallId"), callId);
        QCOMPARE(text(back.body, "locationId"), QStringLiteral("loc-empties-store"));
        QCOMPARE(text(back.body, "targetLocationId"), QStringLiteral("loc-press-line-3"));
        QVERIFY(listed(QStringLiteral("fl")).contains(text(back.body, "id")));
        QVERIFY(!listed(QStringLiteral("station")).contains(callId));

        // A load that went back does not wait again at its origin.
        const QString backId = text(back.body, "id");
        act(QStringLiteral("fl2"), backId, QStringLiteral("accept"));
        act(QStringLiteral("fl2"), backId, QStringLiteral("arrive"));
        const Reply done = act(QStringLiteral("fl2"), backId, QStringLiteral("complete"));
        QCOMPARE(text(done.body, "status"), QStringLiteral("completed"));
        QVERIFY(done.body["stationStatus"].is_null());
    }

    void createRefusals_data()
    {
        // 400 is used for malformed or disallowed input and 422 for a target that is not a valid
        // choice. Bodies are given as raw bytes so that rows which are not JSON, or not an object,
        // can be written too.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // ct-full-pallet allows more than one target, so none can be implied.
        QTest::newRow("transport with several targets needs one")
            << QByteArray(R"({"callTypeId":"ct-full-pallet","clientRequestId":"a"})") << 400
            << "TARGET_REQUIRED";
        QTest::newRow("target not offered") << QByteArray(
            R"({"callTypeId":"ct-full-pallet","clientRequestId":"a","targetLocationId":"loc-weld-cell-1"})")
                                            << 422 << "TARGET_INVALID";
        QTest::newRow("target does not exist") << QByteArray(
            R"({"callTypeId":"ct-returns","clientRequestId":"a","targetLocationId":"loc-nowhere"})")
                                               << 422 << "TARGET_INVALID";
        QTest::newRow("simple call with a target") << QByteArray(
            R"({"callTypeId":"ct-empty-pallets","clientRequestId":"a","targetLocationId":"loc-empties-store"})")
                                                   << 400 << "VALIDATION_FAILED";
        QTest::newRow("no request id")
            << QByteArray(R"({"callTypeId":"ct-empty-pallets"})") << 400 << "VALIDATION_FAILED";
        // A request id made only of spaces counts as missing.
        QTest::newRow("blank request id")
            << QByteArray(R"({"callTypeId":"ct-empty-pallets","clientRequestId":"  "})") << 400
            << "VALIDATION_FAILED";
        QTest::newRow("call type as a number")
            << QByteArray(R"({"callTypeId":7,"clientRequestId":"a"})") << 400
            << "VALIDATION_FAILED";
        QTest::newRow("call type not offered here")
            << QByteArray(R"({"callTypeId":"ct-hazmat","clientRequestId":"a"})") << 400
            << "VALIDATION_FAILED";
        QTest::newRow("body is not JSON")
            << QByteArray("callTypeId=ct-waste") << 400 << "VALIDATION_FAILED";
        QTest::newRow("body is an array") << QByteArray("[]") << 400 << "VALIDATION_FAILED";
    }

    void createRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Parses without exceptions. A body that is not JSON comes out discarded and is then sent
        // over a raw socket, where only the error code is looked for in the reply bytes.
        const json parsed = json::parse(body.toStdString(), nullptr, false);
        const Reply reply
            = parsed.is_discarded() ? Reply {} : create(QStringLiteral("loc"), parsed);
        if (parsed.is_discarded()) {
            // Sent raw: the fixture only sends JSON values.
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, sim->server().port());
            QVERIFY(socket.waitForConnected());
            // The exact Content-Length lets the server read the whole body, and Connection: close
            // keeps this reply the only one on the socket.
            socket.write("POST /api/v1/device/calls HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer "
                + tokens[QStringLiteral("loc")].toLatin1() + "\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            QByteArray received;
            QTRY_VERIFY((received += socket.readAll()).contains(code.toLatin1()));
            return;
        }
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.code(), code);
        // A refused create must leave the location with no active calls.
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/calls/active"), nullptr,
                        tokens[QStringLiteral("loc")])
                     .body.size(),
            0u);
    }

    void singleTargetIsImplied()
    {
        // ct-scrap allows a single target, so a create without one takes it, and the call becomes
        // a transport.
        const Reply reply = create(
            QStringLiteral("loc"), { { "callTypeId", "ct-scrap" }, { "clientRequestId", "a" } });
        QCOMPARE(reply.status, 201);
        QCOMPARE(text(reply.body, "targetLocationId"), QStringLiteral("loc-scrap-yard"));
        QCOMPARE(text(reply.body, "flow"), QStringLiteral("transport"));
    }

    void sameRequestIdCreatesOneCall()
    {
        const json body { { "callTypeId", "ct-waste" },
            { "clientRequestId", "5b0e8f1c-4f7a-4a53-9d0e-2c1f3f6b9a10" } };
        const Reply first = create(QStringLiteral("loc"), body);
        // A second create with the same clientRequestId answers 200 with the existing call, where
        // the first answered 201, and only one call is listed.
        const Reply again = create(QStringLiteral("loc"), body);
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 200);
        QCOMPARE(text(again.body, "id"), text(first.body, "id"));
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/calls/active"), nullptr,
                        tokens[QStringLiteral("loc")])
                     .body.size(),
            1u);

        // A new id for the same type while the call is open is a duplicate...
        json other = body;
        other["clientRequestId"] = "second";
        QCOMPARE(
            create(QStringLiteral("loc"), other).code(), QStringLiteral("DUPLICATE_OPEN_CALL"));
        // ...but another location may raise the same type.
        QCOMPARE(create(QStringLiteral("other"), other).status, 201);
        // Once the call is closed, the type can be called again.
        act(QStringLiteral("loc"), text(first.body, "id"), QStringLiteral("cancel"));
        QCOMPARE(create(QStringLiteral("loc"), other).status, 201);
    }

    void forkliftHoldsOneJob()
    {
        const QString first = raise(QStringLiteral("ct-empty-pallets"));
        const QString second
            = raise(QStringLiteral("ct-waste"), std::nullopt, QStringLiteral("r-2"));
        // While a forklift holds an accepted call, any other accept is refused with FORKLIFT_BUSY.
        // After it completes the first call, which a simple call allows straight after accept, it
        // may take the next.
        QCOMPARE(act(QStringLiteral("fl"), first, QStringLiteral("accept")).status, 200);
        QCOMPARE(act(QStringLiteral("fl"), second, QStringLiteral("accept")).code(),
            QStringLiteral("FORKLIFT_BUSY"));
        act(QStringLiteral("fl"), first, QStringLiteral("complete"));
        QCOMPARE(act(QStringLiteral("fl"), second, QStringLiteral("accept")).status, 200);
    }

    void tokensAreChecked_data()
    {
        QTest::addColumn<QString>("authorization");
        QTest::newRow("none") << QString();
        QTest::newRow("unknown") << QStringLiteral("Bearer 0123456789");
        QTest::newRow("wrong scheme") << QStringLiteral("Basic abc");
    }

    void tokensAreChecked()
    {
        QFETCH(QString, authorization);
        // Each row is tried on three device paths; an unknown token and a non-Bearer scheme are
        // refused the same way as a missing header.
        for (const QString& path : { QStringLiteral("/v1/device/me"),
                 QStringLiteral("/v1/device/calls/active"), QStringLiteral("/v1/device/board") }) {
            // Built by hand so that the authorization value is sent exactly as given, or left out
            // for the empty row.
            QNetworkAccessManager network;
            QUrl url = sim->server().address();
            url.setPath(url.path() + path);
            QNetworkRequest request(url);
            if (!authorization.isEmpty())
                request.setRawHeader("authorization", authorization.toLatin1());
            QNetworkReply* reply = network.get(request);
            // The caller owns the QNetworkReply, hence the delete at the end of each pass.
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
            QVERIFY(reply->readAll().contains("\"code\":\"UNAUTHORIZED\""));
            delete reply;
        }
    }

    void disconnectedDeviceLosesItsToken()
    {
        const QString token = tokens[QStringLiteral("fl")];
        // DELETE /v1/device unpairs the calling device; its token gets 401 from then on.
        QCOMPARE(sim->send("DELETE", QStringLiteral("/v1/device"), nullptr, token).status, 204);
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, token).status, 401);
    }

    void pairing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("assignment");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // the error code, or empty for success
        const QByteArray location = R"({"kind":"location","locationId":"loc-press-line-1"})";
        // The facility code is matched ignoring case and dashes, while the password must match
        // exactly, so a changed letter case or a leading space fails.
        QTest::newRow("right") << "KSWN7Q4M" << SimFixture::password << location << "Line 1"
                               << "";
        QTest::newRow("code written with dash, small letters")
            << "kswn-7q4m" << SimFixture::password << location << "Line 1"
            << "";
        QTest::newRow("wrong code") << "KSWN7Q4X" << SimFixture::password << location << "Line 1"
                                    << "CONNECT_INVALID";
        QTest::newRow("wrong password") << "KSWN7Q4M"
                                        << "test-passworD" << location << "Line 1"
                                        << "CONNECT_INVALID";
        QTest::newRow("password with a space") << "KSWN7Q4M"
                                               << " test-password" << location << "Line 1"
                                               << "CONNECT_INVALID";
        QTest::newRow("unknown location")
            << "KSWN7Q4M" << SimFixture::password
            << QByteArray(R"({"kind":"location","locationId":"loc-x"})") << "X"
            << "TARGET_INVALID";
        QTest::newRow("forklift without id")
            << "KSWN7Q4M" << SimFixture::password << QByteArray(R"({"kind":"forklift"})") << "X"
            << "VALIDATION_FAILED";
        QTest::newRow("unknown kind")
            << "KSWN7Q4M" << SimFixture::password << QByteArray(R"({"kind":"Board"})") << "X"
            << "VALIDATION_FAILED";
        QTest::newRow("blank name") << "KSWN7Q4M" << SimFixture::password << location << "   "
                                    << "VALIDATION_FAILED";
        // A name of 81 characters is refused, and a name of only spaces counts as blank.
        QTest::newRow("name of 81 characters")
            << "KSWN7Q4M" << SimFixture::password << location << QString(81, QLatin1Char('n'))
            << "VALIDATION_FAILED";
    }

    void pairing()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QByteArray, assignment);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The assignment column is parsed with exceptions on, so every row must hold valid JSON
        // there.
        const json body { { "code", code.toStdString() }, { "password", password.toStdString() },
            { "assignment", json::parse(assignment.toStdString()) }, { "platform", "windows" },
            { "name", name.toStdString() } };
        // connect/options checks only the code and password, so it must succeed for every row
        // except those expecting CONNECT_INVALID.
        const Reply options = sim->send("POST", QStringLiteral("/v1/device/connect/options"),
            { { "code", code.toStdString() }, { "password", password.toStdString() } });
        QCOMPARE(options.status == 200, expected != QLatin1String("CONNECT_INVALID"));
        const Reply reply = sim->send("POST", QStringLiteral("/v1/device/connect"), body);
        QCOMPARE(reply.code(), expected);
        if (expected.isEmpty()) {
            const QString token = text(reply.body, "deviceToken");
            // The new device token is at least 40 characters long and works at once, showing the
            // chosen name and location.
            QVERIFY(token.size() >= 40);
            const Reply me = sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, token);
            QCOMPARE(text(me.body, "name"), name);
            QCOMPARE(text(me.body["location"], "id"), QStringLiteral("loc-press-line-1"));
        }
    }

    void repeatedWrongCodesAreRefusedForAWhile()
    {
        const json wrong { { "code", SimFixture::facilityCode }, { "password", "guess" } };
        const json right { { "code", SimFixture::facilityCode },
            { "password", SimFixture::password } };
        // Five wrong passwords lock connect/options even for the right password. The lock still
        // holds after 599 simulated seconds and is gone after 601, so it ends between those two
        // times.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(sim->send("POST", QStringLiteral("/v1/device/connect/options"), wrong).code(),
                QStringLiteral("CONNECT_INVALID"));
        const Reply locked = sim->send("POST", QStringLiteral("/v1/device/connect/options"), right);
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.code(), QStringLiteral("TOO_MANY_REQUESTS"));
        sim->control("POST", QStringLiteral("/clock"), { { "advanceSeconds", 599 } });
        QCOMPARE(
            sim->send("POST", QStringLiteral("/v1/device/connect/options"), right).status, 429);
        sim->control("POST", QStringLiteral("/clock"), { { "advanceSeconds", 2 } });
        QCOMPARE(
            sim->send("POST", QStringLiteral("/v1/device/connect/options"), right).status, 200);
    }

    void settingsNeedTheDevicePassword()
    {
        const QString token = tokens[QStringLiteral("loc")];
        // The settings endpoint answers with the current assignment only when given the device
        // password.
        QCOMPARE(sim->send("POST", QStringLiteral("/v1/device/settings"),
                        { { "password", "nope" } }, token)
                     .code(),
            QStringLiteral("DEVICE_PASSWORD_INVALID"));
        const Reply settings = sim->send("POST", QStringLiteral("/v1/device/settings"),
            { { "password", SimFixture::password } }, token);
        QCOMPARE(settings.status, 200);
        QCOMPARE(text(settings.body["current"], "locationId"), QStringLiteral("loc-press-line-3"));
        QCOMPARE(text(settings.body["current"], "kind"), QStringLiteral("location"));

        const json toBoard { { "password", SimFixture::password },
            { "assignment", { { "kind", "board" } } }, { "name", "Hall TV" } };
        // PUT assignment turns the location device into a board with a new name; afterwards me
        // reports no location.
        QCOMPARE(
            sim->send("PUT", QStringLiteral("/v1/device/assignment"), toBoard, token).status, 204);
        const Reply me = sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, token);
        QCOMPARE(text(me.body, "kind"), QStringLiteral("board"));
        QCOMPARE(text(me.body, "name"), QStringLiteral("Hall TV"));
        QVERIFY(me.body["location"].is_null());
    }

    void atMostThreeBoards()
    {
        // init already paired one board, so after two more a fourth connect is refused with 409.
        sim->pair(QStringLiteral("board"));
        sim->pair(QStringLiteral("board"));
        const json body { { "code", SimFixture::facilityCode },
            { "password", SimFixture::password }, { "assignment", { { "kind", "board" } } },
            { "platform", "windows" }, { "name", "Fourth" } };
        const Reply fourth = sim->send("POST", QStringLiteral("/v1/device/connect"), body);
        QCOMPARE(fourth.status, 409);
        QCOMPARE(fourth.code(), QStringLiteral("BOARD_LIMIT_REACHED"));
        // A board that is already one may keep being one.
        const json keep { { "password", SimFixture::password },
            { "assignment", { { "kind", "board" } } } };
        QCOMPARE(sim->send("PUT", QStringLiteral("/v1/device/assignment"), keep,
                        tokens[QStringLiteral("board")])
                     .status,
            204);
        // Moving a location device onto a fourth board is refused in the same way, even though an
        // existing board may reassign itself to board.
        QCOMPARE(sim->send("PUT", QStringLiteral("/v1/device/assignment"), keep,
                        tokens[QStringLiteral("loc")])
                     .code(),
            QStringLiteral("BOARD_LIMIT_REACHED"));
    }

    void operatorSignIn_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // operator name, or the error code
        // Sign-in takes either a card number or an employee number with its PIN, not both at once.
        // Card numbers are matched as written, so dropping the leading zeros finds no card. A
        // trainee is refused on fl-01 but allowed on fl-07, and a board takes no operator.
        QTest::newRow("card") << "flop" << QByteArray(R"({"cardNo":"0067305985"})")
                              << "Jonas Becker";
        QTest::newRow("employee number and PIN")
            << "flop" << QByteArray(R"({"employeeNo":"1001","pin":"4711"})") << "Ayşe Demir";
        QTest::newRow("employee number without needed PIN")
            << "flop" << QByteArray(R"({"employeeNo":"1001"})") << "OPERATOR_INVALID";
        QTest::newRow("wrong PIN")
            << "flop" << QByteArray(R"({"employeeNo":"1001","pin":"1234"})") << "OPERATOR_INVALID";
        QTest::newRow("unknown card")
            << "flop" << QByteArray(R"({"cardNo":"67305985"})") << "OPERATOR_INVALID";
        QTest::newRow("trainee on a big forklift")
            << "flop" << QByteArray(R"({"cardNo":"5566778899"})") << "OPERATOR_NOT_ALLOWED";
        QTest::newRow("trainee on the tugger")
            << "fl" << QByteArray(R"({"cardNo":"5566778899"})") << "Emma Schulz (trainee)";
        QTest::newRow("on a board")
            << "board" << QByteArray(R"({"cardNo":"0067305985"})") << "OPERATOR_NOT_ALLOWED";
        QTest::newRow("card and employee number")
            << "flop" << QByteArray(R"({"cardNo":"0067305985","employeeNo":"1002"})")
            << "VALIDATION_FAILED";
        QTest::newRow("nothing") << "flop" << QByteArray("{}") << "VALIDATION_FAILED";
    }

    void operatorSignIn()
    {
        QFETCH(QString, actor);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const Reply reply = sim->send("POST", QStringLiteral("/v1/device/operator/login"),
            json::parse(body.toStdString()), tokens[actor]);
        // me is read after every attempt, so a refused sign-in must leave the device without an
        // operator.
        const Reply me = sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, tokens[actor]);
        if (reply.status == 200) {
            QCOMPARE(text(reply.body, "name"), expected);
            QCOMPARE(text(me.body["operator"], "name"), expected);
        } else {
            QCOMPARE(reply.code(), expected);
            QVERIFY(me.body["operator"].is_null());
        }
    }

    void operatorSignInLapsesAndMoves()
    {
        const QString flop = tokens[QStringLiteral("flop")];
        const QString callId = raise(QStringLiteral("ct-empty-pallets"));
        // Without an operator, fl-01 is refused even its active list, and me reports
        // operatorRequired.
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/calls/active"), nullptr, flop).code(),
            QStringLiteral("OPERATOR_REQUIRED"));
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, flop)
                     .body["operatorRequired"]
                     .get<bool>(),
            true);
        QCOMPARE(sim->send("POST", QStringLiteral("/v1/device/operator/login"),
                        { { "cardNo", "0067305985" } }, flop)
                     .status,
            200);
        QCOMPARE(act(QStringLiteral("flop"), callId, QStringLiteral("accept")).status, 200);

        // The same operator signing in on another forklift leaves the first one.
        const QString second = sim->pair(QStringLiteral("forklift"), QStringLiteral("fl-03"));
        // Signing in the same card on fl-03 removes the operator from fl-01, which then cannot
        // arrive at the call it accepted.
        QCOMPARE(sim->send("POST", QStringLiteral("/v1/device/operator/login"),
                        { { "cardNo", "0067305985" } }, second)
                     .status,
            200);
        QCOMPARE(act(QStringLiteral("flop"), callId, QStringLiteral("arrive")).code(),
            QStringLiteral("OPERATOR_REQUIRED"));

        // A sign-in lapses after the facility's shift length.
        sim->control("POST", QStringLiteral("/clock"), { { "advanceSeconds", 600 * 60 } });
        QVERIFY(sim->send("GET", QStringLiteral("/v1/device/me"), nullptr, second)
                    .body["operator"]
                    .is_null());
        QCOMPARE(
            sim->send("POST", QStringLiteral("/v1/device/operator/logout"), nullptr, second).status,
            204);
    }

    void repeatedWrongCardsAreRefusedForAWhile()
    {
        const QString flop = tokens[QStringLiteral("flop")];
        for (int i = 0; i < 5; ++i)
            sim->send(
                "POST", QStringLiteral("/v1/device/operator/login"), { { "cardNo", "1" } }, flop);
        // After five wrong cards on one forklift, even a valid card is refused with
        // TOO_MANY_REQUESTS.
        QCOMPARE(sim->send("POST", QStringLiteral("/v1/device/operator/login"),
                        { { "cardNo", "0067305985" } }, flop)
                     .code(),
            QStringLiteral("TOO_MANY_REQUESTS"));
    }

    void boardFigures()
    {
        const QString board = tokens[QStringLiteral("board")];
        const QString callId
            = raise(QStringLiteral("ct-returns"), QStringLiteral("loc-empties-store"));
        Reply snapshot = sim->send("GET", QStringLiteral("/v1/device/board"), nullptr, board);
        QCOMPARE(snapshot.status, 200);
        // Before any accept the average is null, and paths holds at least three entries for the
        // open call.
        QVERIFY(snapshot.body["today"]["avgAcceptSeconds"].is_null());
        const int completedBefore = snapshot.body["today"]["completed"].get<int>();
        QVERIFY(snapshot.body["paths"].contains(callId.toStdString()));
        QVERIFY(snapshot.body["paths"][callId.toStdString()].size() >= 3);

        // The 90 seconds between creation and accept make the average exactly 90, as this is the
        // only accepted call. The completed call then leaves the board's calls list and raises
        // today's completed count by one.
        sim->control("POST", QStringLiteral("/clock"), { { "advanceSeconds", 90 } });
        act(QStringLiteral("fl"), callId, QStringLiteral("accept"));
        act(QStringLiteral("fl"), callId, QStringLiteral("arrive"));
        act(QStringLiteral("fl"), callId, QStringLiteral("complete"));
        snapshot = sim->send("GET", QStringLiteral("/v1/device/board"), nullptr, board);
        QCOMPARE(snapshot.body["today"]["avgAcceptSeconds"].get<int>(), 90);
        QCOMPARE(snapshot.body["today"]["completed"].get<int>(), completedBefore + 1);
        for (const json& c : snapshot.body["calls"])
            QVERIFY(text(c, "id") != callId);
        QCOMPARE(snapshot.body["lateAfterMinutes"].get<int>(), 10);
        QVERIFY(snapshot.body["plan"]["image"]["version"].is_string());
    }

    // A clock that runs fast takes the demo driver with it: a call it would work in about
    // eighteen real seconds is done within moments.
    void aFastClockRunsTheDemoDriverAtItsPace()
    {
        SimClock& clock = sim->server().clock();
        // Unfreezes the clock and runs it at 600 times real time, so the 18 simulated seconds the
        // driver needs take about 30 real milliseconds.
        clock.setFrozen(false);
        clock.setRate(600);
        const Micros start = clock.now();
        // The driver works calls as forklift fl-08 through the engine directly, on the same clock
        // as the server.
        DemoDriver driver(sim->engine(), clock, QStringLiteral("fl-08"));
        raise(QStringLiteral("ct-waste"));
        // Done once no call is pending and fl-08 holds none; the check after it shows that at
        // least 18 simulated seconds passed.
        QTRY_VERIFY_WITH_TIMEOUT(sim->engine().pendingCalls().isEmpty()
                && !sim->engine().callHeldBy(QStringLiteral("fl-08")),
            5000);
        QVERIFY(clock.now() - start >= std::chrono::seconds(18));
    }

    void healthAndPaths()
    {
        // /health needs no token. An unknown device path gives 404, while GET on the calls path,
        // which takes POST for creating, gives 405, so a wrong path and a wrong method are told
        // apart.
        const Reply health = sim->send("GET", QStringLiteral("/health"));
        QCOMPARE(health.status, 200);
        QCOMPARE(text(health.body, "service"), QStringLiteral("kestrolan"));
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/nothing"), nullptr,
                        tokens[QStringLiteral("loc")])
                     .status,
            404);
        QCOMPARE(sim->send("GET", QStringLiteral("/v1/device/calls"), nullptr,
                        tokens[QStringLiteral("loc")])
                     .status,
            405);
        QCOMPARE(sim->control("GET", QStringLiteral("/state")).status, 200);
    }
};

// The generated moc file, included next, supplies the meta-object code for this file's Q_OBJECT
// test class.
KESTROLAN_TEST_GUILESS_MAIN(SimRulesTest)
#include "sim_rules_test.moc"
