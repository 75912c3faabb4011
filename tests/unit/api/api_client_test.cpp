/*
 * Drives ApiClient against a ScriptedHttpServer on loopback and checks both what goes on the wire
 * and what comes back. Table-driven cases check each call's method, target and JSON body, and the
 * order of the client's own headers. They check how refusals become ApiException under various
 * charsets, and which malformed replies fail as FormatError or RecordError. Other cases cover the
 * head and body-idle timeouts, redirects, the size cap and the signals for answers and refused
 * tokens. Each case builds its own server and client, scripts replies, awaits calls and inspects
 * server.requests().
 */
#include "api/api_client.h"
#include "errors/errors.h"
#include "support/await.h"
#include "support/scripted_http_server.h"
#include "test_runner.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

using Operation = std::function<QCoro::Task<>(ApiClient&)>;
// Registers the type so a std::function can fill a QTest data column.
Q_DECLARE_METATYPE(Operation)

namespace {

// A complete call record, for operations whose reply must parse as a call.
const QByteArray callJson = R"({"id":"c1","locationId":"l1","locationName":"Dock 1",
    "callTypeId":"t1","callTypeName":"Pallet","callTypeColor":"FF9800","priority":10,
    "status":"pending","createdAt":"2026-12-15T08:00:00Z"})";
// A board snapshot that parses; other cases break it by replacing pieces of this text.
const QByteArray boardJson = R"({"plan":{"widthM":40,"heightM":20.5,"shapes":[],
    "locations":[]},"today":{"completed":3},"project":{"name":"Plant"},"calls":[],
    "lateAfterMinutes":10})";
const QByteArray optionsJson = R"({"project":{"name":"Plant"},"locations":[],"forklifts":[]})";

// Wraps any call returning a task into one Operation type, so rows with different result types
// share a column; the awaited result is discarded.
template <typename Make> Operation op(Make make)
{
    return [make](ApiClient& api) -> QCoro::Task<> { co_await make(api); };
}

// An empty content type makes the server send no Content-Type header at all.
ScriptedReply json(int status, QByteArray body, QByteArray contentType = "application/json")
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

} // namespace

class ApiClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row per client call: the reply it needs to succeed, and the method, target and body the
    // server must record.
    void requestFraming_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("me") << op([](ApiClient& a) {
            return a.me();
        }) << QByteArray(R"({"deviceId":"d","name":"n","project":{"name":"p"},"callTypes":[]})")
                            << QByteArray("GET") << QByteArray("/api/v1/device/me") << QByteArray();
        QTest::newRow("active calls")
            << op([](ApiClient& a) { return a.activeCalls(); }) << QByteArray("[]")
            << QByteArray("GET") << QByteArray("/api/v1/device/calls/active") << QByteArray();
        // The target argument adds targetLocationId only when given; std::nullopt leaves the key
        // out.
        QTest::newRow("create with target")
            << op([](ApiClient& a) { return a.createCall("t1", "u-1", QStringLiteral("l2")); })
            << callJson << QByteArray("POST") << QByteArray("/api/v1/device/calls")
            << QByteArray(R"({"callTypeId":"t1","clientRequestId":"u-1","targetLocationId":"l2"})");
        QTest::newRow("create without target")
            << op([](ApiClient& a) { return a.createCall("t1", "u-1", std::nullopt); }) << callJson
            << QByteArray("POST") << QByteArray("/api/v1/device/calls")
            << QByteArray(R"({"callTypeId":"t1","clientRequestId":"u-1"})");
        QTest::newRow("act") << op([](ApiClient& a) { return a.act("c1", "accept"); }) << callJson
                             << QByteArray("POST") << QByteArray("/api/v1/device/calls/c1/accept")
                             << QByteArray();
        // Slashes and the question mark in both pieces are percent-encoded, so each stays a single
        // path segment and no query begins.
        QTest::newRow("act with hostile pieces")
            << op([](ApiClient& a) { return a.act("../../x?y", "cancel/../../z"); }) << callJson
            << QByteArray("POST")
            << QByteArray("/api/v1/device/calls/..%2F..%2Fx%3Fy/cancel%2F..%2F..%2Fz")
            << QByteArray();
        QTest::newRow("station finish")
            << op([](ApiClient& a) { return a.stationAction("c1", true); }) << callJson
            << QByteArray("POST") << QByteArray("/api/v1/device/calls/c1/station/finish")
            << QByteArray();
        QTest::newRow("station dismiss")
            << op([](ApiClient& a) { return a.stationAction("c1", false); }) << callJson
            << QByteArray("POST") << QByteArray("/api/v1/device/calls/c1/station/dismiss")
            << QByteArray();
        // A null employee number and an empty pin both leave their keys out, so only cardNo is
        // sent.
        QTest::newRow("operator by card, empty pin")
            << op([](ApiClient& a) {
                   return a.operatorLogin(QStringLiteral("0042"), std::nullopt, QString());
               })
            << QByteArray(R"({"id":"o","name":"Ana","employeeNo":"7"})") << QByteArray("POST")
            << QByteArray("/api/v1/device/operator/login") << QByteArray(R"({"cardNo":"0042"})");
        QTest::newRow("operator by number and pin") << op([](ApiClient& a) {
            return a.operatorLogin(std::nullopt, QStringLiteral("7"), QStringLiteral("1234"));
        }) << QByteArray(R"({"id":"o","name":"Ana","employeeNo":"7"})")
                                                    << QByteArray("POST")
                                                    << QByteArray("/api/v1/device/operator/login")
                                                    << QByteArray(
                                                           R"({"employeeNo":"7","pin":"1234"})");
        // An empty reply body still succeeds for a call that reads nothing back.
        QTest::newRow("operator logout, empty reply")
            << op([](ApiClient& a) { return a.operatorLogout(); }) << QByteArray()
            << QByteArray("POST") << QByteArray("/api/v1/device/operator/logout") << QByteArray();
        QTest::newRow("connect options")
            << op([](ApiClient& a) { return a.connectOptions("ABCD-1234", "secret"); })
            << optionsJson << QByteArray("POST") << QByteArray("/api/v1/device/connect/options")
            << QByteArray(R"({"code":"ABCD-1234","password":"secret"})");
        // The assignment's kind picks the id key: forkliftId here, locationId below and none for a
        // board.
        QTest::newRow("connect")
            << op([](ApiClient& a) {
                   return a.connect(
                       { DeviceKind::forklift, "f1" }, "ABCD-1234", "Truck", "secret", "windows");
               })
            << QByteArray(R"({"deviceToken":"tok"})") << QByteArray("POST")
            << QByteArray("/api/v1/device/connect")
            << QByteArray(
                   R"({"code":"ABCD-1234","password":"secret","assignment":{"kind":"forklift","forkliftId":"f1"},"platform":"windows","name":"Truck"})");
        QTest::newRow("settings") << op([](ApiClient& a) { return a.settings("secret"); })
                                  << optionsJson << QByteArray("POST")
                                  << QByteArray("/api/v1/device/settings")
                                  << QByteArray(R"({"password":"secret"})");
        // An empty name leaves the name key out of the body.
        QTest::newRow("assignment without name")
            << op([](ApiClient& a) {
                   return a.updateAssignment({ DeviceKind::board, {} }, {}, "secret");
               })
            << QByteArray() << QByteArray("PUT") << QByteArray("/api/v1/device/assignment")
            << QByteArray(R"({"password":"secret","assignment":{"kind":"board"}})");
        QTest::newRow("assignment with name")
            << op([](ApiClient& a) {
                   return a.updateAssignment({ DeviceKind::location, "l1" }, "Dock", "secret");
               })
            << QByteArray() << QByteArray("PUT") << QByteArray("/api/v1/device/assignment")
            << QByteArray(
                   R"({"password":"secret","assignment":{"kind":"location","locationId":"l1"},"name":"Dock"})");
        QTest::newRow("disconnect")
            << op([](ApiClient& a) { return a.disconnect(); }) << QByteArray()
            << QByteArray("DELETE") << QByteArray("/api/v1/device") << QByteArray();
        QTest::newRow("board") << op([](ApiClient& a) { return a.board(); }) << boardJson
                               << QByteArray("GET") << QByteArray("/api/v1/device/board")
                               << QByteArray();
    }

    void requestFraming()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, reply);
        ScriptedHttpServer server;
        server.enqueue(json(200, reply));
        ApiClient api;
        // The base ends in /api and every expected target starts /api/v1, so the client's paths go
        // after the base's own path.
        api.setBaseUrl(server.baseUrl() + QStringLiteral("/api"));
        api.setToken(QStringLiteral("tok-1"));

        const auto outcome = await(operation(api));

        QVERIFY(outcome.ok());
        // Exactly one request reaches the server when the first reply succeeds.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QTEST(request.method, "method");
        QTEST(request.target, "target");
        QTEST(request.body, "body");
    }

    // Rows: with a token, authorization follows content-type and accept; without one it is absent.
    void headersInOrderWithoutCharset_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::newRow("paired") << std::optional<QString>(QStringLiteral("tok-1"))
                                << QByteArrayList { "content-type", "accept", "authorization" };
        QTest::newRow("unpaired") << std::optional<QString>()
                                  << QByteArrayList { "content-type", "accept" };
    }

    void headersInOrderWithoutCharset()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(QByteArrayList, expected);
        ScriptedHttpServer server;
        server.enqueue(json(200, {}));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        api.setToken(token);

        QVERIFY(await(api.operatorLogout()).ok());

        const RecordedRequest& request = server.requests().first();
        QByteArrayList ours;
        // Only the client's own headers are kept, in arrival order; headers added by the network
        // stack are ignored.
        for (const auto& [name, value] : request.headers) {
            if (expected.contains(name))
                ours.append(name);
        }
        QCOMPARE(ours, expected);
        // The content type must match exactly, so a charset parameter would fail here.
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        QCOMPARE(
            request.header("authorization"), token ? QByteArray("Bearer tok-1") : QByteArray());
    }

    // Each row gives the refusal's status, content type and body, and the code and message the
    // ApiException must carry.
    void errorReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");

        // With no body, the code falls back to HTTP_ plus the status and the message is empty.
        QTest::newRow("empty 404") << 404 << QByteArray() << QByteArray() << "HTTP_404"
                                   << "";
        QTest::newRow("code and message")
            << 409 << QByteArray("application/json")
            << QByteArray(R"({"code":"FORKLIFT_BUSY","message":"Busy"})") << "FORKLIFT_BUSY"
            << "Busy";
        // A numeric code is turned into its text. A null code, or a body that is not an object,
        // falls back to HTTP_ plus the status.
        QTest::newRow("numeric code")
            << 400 << QByteArray("application/json") << QByteArray(R"({"code":7})") << "7"
            << "";
        QTest::newRow("null code and message")
            << 502 << QByteArray("application/json")
            << QByteArray(R"({"code":null,"message":null})") << "HTTP_502"
            << "";
        QTest::newRow("array body")
            << 422 << QByteArray("application/json") << QByteArray("[1,2]") << "HTTP_422"
            << "";
        // These rows check how the message is decoded: a charset parameter, quoted or not, chooses
        // the encoding. Text outside JSON without a charset, or an unknown charset, is read as
        // Latin-1.
        QTest::newRow("latin-1 by charset")
            << 400 << QByteArray("application/json; charset=ISO-8859-1")
            << QByteArray("{\"code\":\"X\",\"message\":\"Gr\xFC\xDF\"}") << "X"
            << "Grüß";
        QTest::newRow("quoted utf-8 charset")
            << 400 << QByteArray("application/json; charset=\"utf-8\"")
            << QByteArray("{\"code\":\"X\",\"message\":\"Gr\xC3\xBC\xC3\x9F\"}") << "X"
            << "Grüß";
        QTest::newRow("no charset outside json is latin-1")
            << 400 << QByteArray("text/plain")
            << QByteArray("{\"code\":\"X\",\"message\":\"\xC3\xBC\"}") << "X"
            << "Ã¼";
        QTest::newRow("unknown charset is latin-1")
            << 400 << QByteArray("application/json; charset=koi8-r")
            << QByteArray("{\"code\":\"X\",\"message\":\"\xFC\"}") << "X"
            << "ü";
    }

    void errorReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.enqueue(json(status, body, contentType));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());

        // The refusal comes from me(), but any call would do; the status alone makes it an
        // ApiException.
        const auto failure = await(api.me()).errorAs<ApiException>();

        QVERIFY(failure);
        QCOMPARE(failure->status, status);
        QCOMPARE(failure->code, code);
        QCOMPARE(failure->message, message);
        // text() joins status, code and message in one fixed format.
        QCOMPARE(failure->text(),
            QStringLiteral("ApiException(%1, %2): %3").arg(status).arg(code, message));
    }

    // FormatError is for bytes that are not acceptable JSON; RecordError is for JSON that does not
    // fit the record me() reads.
    void malformedReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("html error page")
            << json(500, "<html><body>Oops</body></html>", "text/html") << "FormatError";
        QTest::newRow("invalid utf-8") << json(200, "{\"a\":\"\xC3\x28\"}") << "FormatError";
        QTest::newRow("non-ascii in us-ascii")
            << json(200, "{\"a\":\"\xE9\"}", "application/json; charset=us-ascii") << "FormatError";
        QTest::newRow("empty body for a record") << json(200, {}) << "RecordError";
        QTest::newRow("array for a record") << json(200, "[]") << "RecordError";
        QTest::newRow("record of the wrong shape")
            << json(200, R"({"deviceId":1})") << "RecordError";
        // 64 levels still parse and fail only as a record, while 65 fail as format, so the
        // parser's depth limit lies between them.
        QTest::newRow("nested 64 deep")
            << json(200, QByteArray(64, '[') + QByteArray(64, ']')) << "RecordError";
        QTest::newRow("nested 65 deep")
            << json(200, QByteArray(65, '[') + QByteArray(65, ']')) << "FormatError";
    }

    void malformedReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, failure);
        ScriptedHttpServer server;
        server.enqueue(reply);
        ApiClient api;
        api.setBaseUrl(server.baseUrl());

        const auto outcome = await(api.me());

        QVERIFY(!outcome.ok());
        if (failure == QLatin1String("FormatError"))
            QVERIFY(outcome.errorAs<FormatError>());
        else
            QVERIFY(outcome.errorAs<RecordError>());
        // A malformed reply is never also an ApiException, not even with status 500.
        QVERIFY(!outcome.errorAs<ApiException>());
    }

    // A snapshot that breaks its format fails as a record, never as a refusal.
    void malformedBoardReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("empty") << QByteArray();
        // Renaming the key drops a required field, and the next row quotes the 40 so the width
        // becomes text.
        QTest::newRow("without the late threshold")
            << QByteArray(boardJson).replace("lateAfterMinutes", "lateAfter");
        QTest::newRow("width as text") << QByteArray(boardJson).replace("40", R"("40")");
    }
    void malformedBoardReplies()
    {
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        server.enqueue(json(200, body));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());

        const auto outcome = await(api.board());

        QVERIFY(outcome.errorAs<RecordError>());
    }

    // A snapshot keeps each plan shape whole, and copying a value recurses once a level: a
    // shape nested a million deep overflowed the stack.
    void deeplyNestedBoardShape()
    {
        // A million opening and a million closing brackets inside one shape; the case expects
        // FormatError rather than a crash.
        const qsizetype depth = 1'000'000;
        const QByteArray shape
            = R"({"type":"zone","nested":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + '}';
        ScriptedHttpServer server;
        const QByteArray shapes = "\"shapes\":[" + shape + ']';
        // The shape replaces only the empty shapes list, so the rest of the snapshot stays well
        // formed.
        server.enqueue(json(200, QByteArray(boardJson).replace("\"shapes\":[]", shapes)));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());

        QVERIFY(await(api.board()).errorAs<FormatError>());
    }

    // The image is fetched with the authorization header, so its address never carries the
    // token; a version cannot add to the query or end it.
    void boardImageUrl_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        // Letters, digits and - . _ ~ pass unchanged, while &, =, # and space are percent-encoded.
        QTest::newRow("plain") << "v7-2.a_b~c"
                               << "https://host:8443/api/v1/device/board/image?v=v7-2.a_b~c";
        QTest::newRow("hostile")
            << "1&token=x#y z"
            << "https://host:8443/api/v1/device/board/image?v=1%26token%3Dx%23y%20z";
    }
    void boardImageUrl()
    {
        QFETCH(QString, version);
        ApiClient api;
        api.setBaseUrl(QStringLiteral("https://host:8443/api"));
        api.setToken(QStringLiteral("tok-1"));
        // The expected address has no token, although the client holds one.
        QTEST(api.boardImageUrl(version), "expected");
    }

    // The image's bytes come back as they are, whatever their type; a refusal is a refusal.
    void boardImageCarriesTheTokenAndYieldsTheBytes()
    {
        const QByteArray png("\x89PNG\r\n\x1a\n-not-json-", 16);
        ScriptedHttpServer server;
        // Two replies in turn: bytes that are not JSON under an image type, then an HTML 404.
        server.enqueue(json(200, png, "image/png"));
        server.enqueue(json(404, "<html>gone</html>", "text/html"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        api.setToken(QStringLiteral("tok-1"));

        const auto image = await(api.boardImage(QStringLiteral("v 2")));
        const auto missing = await(api.boardImage(QStringLiteral("v3")));

        QVERIFY(image.ok());
        QCOMPARE(*image.value, png);
        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // The base has no /api here, so the path starts at /v1, and the space in the version is
        // sent as %20.
        QCOMPARE(request.target, QByteArray("/v1/device/board/image?v=v%202"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        const auto refusal = missing.errorAs<ApiException>();
        QVERIFY(refusal);
        QCOMPARE(refusal->status, 404);
        QCOMPARE(refusal->code, QStringLiteral("HTTP_404"));
    }

    // Calls that read nothing accept a JSON string or a number as their body.
    void anyJsonValueIsAcceptedWhereNothingIsRead()
    {
        ScriptedHttpServer server;
        server.enqueue(json(200, "\"done\""));
        server.enqueue(json(200, "42"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        QVERIFY(await(api.disconnect()).ok());
        QVERIFY(await(api.operatorLogout()).ok());
    }

    void limitsOnTheHeadAndOnAStalledBody_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("ok");
        ScriptedReply silent;
        silent.silent = true;
        QTest::newRow("no head") << silent << false;
        ScriptedReply slowBody = json(200, "[]");
        // The headers come at once and the body after 600 ms. That passes the 300 ms head limit
        // but stays under the 800 ms idle limit, so the case expects success.
        slowBody.bodyDelayMs = 600;
        QTest::newRow("body after the head limit") << slowBody << true;
        ScriptedReply stalled = json(200, "[]");
        stalled.bodyDelayMs = 1500;
        // 1500 ms with no body bytes exceeds the 800 ms idle limit.
        QTest::newRow("body stalls") << stalled << false;
        // Two seconds in all, but never more than 200 ms without data.
        ScriptedReply trickle = json(200, "[" + QByteArray(98, ' ') + "]");
        // 100 bytes go as ten writes of 10, each gap well under the idle limit, though the whole
        // body takes longer than that limit.
        trickle.chunkGapMs = 200;
        QTest::newRow("large body keeps arriving") << trickle << true;
    }

    void limitsOnTheHeadAndOnAStalledBody()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, ok);
        ScriptedHttpServer server;
        server.enqueue(reply);
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        // Each row's verdict rests on these two limits: 300 ms for the head, and 800 ms without
        // body data.
        api.setHeadTimeout(300ms);
        api.setBodyIdleTimeout(800ms);
        const auto outcome = await(api.activeCalls());
        QCOMPARE(outcome.ok(), ok);
        if (!ok)
            QVERIFY(outcome.errorAs<TimeoutError>());
    }

    // What the diagnostics page says of the server: any complete reply is an answer, whatever
    // its status; a list only counts as read once it was read.
    void answersAreAnnounced_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("listRead");
        QTest::newRow("list read") << json(200, "[]") << true << 1 << 1;
        QTest::newRow("refused") << json(503, R"({"code":"BUSY"})") << true << 1 << 0;
        QTest::newRow("not a list") << json(200, "{}") << true << 1 << 0;
        ScriptedReply silent;
        silent.silent = true;
        QTest::newRow("no reply in time") << silent << true << 0 << 0;
        // Port 1 on loopback has no listener, so no answer of any kind comes.
        QTest::newRow("nobody listens") << json(200, "[]") << false << 0 << 0;
    }

    void answersAreAnnounced()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, listening);
        QFETCH(int, answered);
        QFETCH(int, listRead);
        ScriptedHttpServer server;
        server.enqueue(reply);
        ApiClient api;
        api.setBaseUrl(listening ? server.baseUrl() : QStringLiteral("http://127.0.0.1:1"));
        api.setHeadTimeout(300ms);
        QSignalSpy answers(&api, &ApiClient::answered);
        QSignalSpy silence(&api, &ApiClient::unanswered);
        QSignalSpy lists(&api, &ApiClient::listRead);
        const auto outcome = await(api.activeCalls());
        // Only a list that was read makes the call succeed; a refusal or an object still counts as
        // answered.
        QCOMPARE(outcome.ok(), listRead == 1);
        QCOMPARE(answers.size(), answered);
        // Each call emits exactly one of answered or unanswered.
        QCOMPARE(silence.size(), 1 - answered);
        QCOMPARE(lists.size(), listRead);
    }

    void connectionFailures()
    {
        ApiClient api;
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        // Nothing listening gives ConnectionError, while an address that does not parse fails as
        // FormatError.
        QVERIFY(await(api.me()).errorAs<ConnectionError>());

        api.setBaseUrl(QStringLiteral("not an address"));
        QVERIFY(await(api.me()).errorAs<FormatError>());
    }

    // A 401 leaves the token in place: the next request still carries it.
    void clientStateSurvivesFailures()
    {
        ScriptedHttpServer server;
        server.enqueue(json(401, R"({"code":"UNAUTHORIZED"})"));
        server.enqueue(json(200, "[]"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        api.setToken(QStringLiteral("tok"));
        QVERIFY(await(api.activeCalls()).errorAs<ApiException>());
        QVERIFY(await(api.activeCalls()).ok());
        QCOMPARE(server.requests().last().header("authorization"), QByteArray("Bearer tok"));
    }

    // A 307 to the same origin is followed. One to another port fails as FormatError, and the
    // other server never receives a request.
    void redirectsStayWithinTheOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin") << true;
        QTest::newRow("another port") << false;
    }

    void redirectsStayWithinTheOrigin()
    {
        QFETCH(bool, sameOrigin);
        ScriptedHttpServer server;
        ScriptedHttpServer elsewhere;
        elsewhere.setFallback(json(200, "[]"));
        // The Location header is absolute, pointing at the same path on the chosen server.
        ScriptedReply moved = json(307, "");
        moved.extraHeaders = { { "Location",
            (sameOrigin ? server.baseUrl() : elsewhere.baseUrl()).toUtf8()
                + "/v1/device/calls/active" } };
        server.enqueue(moved);
        // The fallback answers the followed request and any resend of it.
        server.setFallback(json(200, "[]"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        api.setToken(QStringLiteral("tok"));

        const auto outcome = await(api.activeCalls());
        if (sameOrigin) {
            QVERIFY(outcome.ok());
            // Followed: the client may send the followed request again on a fresh connection.
            QVERIFY(server.requests().size() >= 2);
        } else {
            // Following stops before any connection, so the token is never sent to the other port.
            QVERIFY(outcome.errorAs<FormatError>());
            QVERIFY(elsewhere.requests().isEmpty());
        }
    }

    void oversizedRepliesAreRefused()
    {
        ScriptedHttpServer server;
        server.enqueue(json(200, "[" + QByteArray(2000, ' ') + "]"));
        server.enqueue(json(200, "[]"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        // The cap is 1000 bytes and the first body is 2002, so it fails as FormatError; the same
        // client then reads the next reply normally.
        api.setLargestBody(1000);
        QVERIFY(await(api.activeCalls()).errorAs<FormatError>());
        QVERIFY(await(api.activeCalls()).ok());
    }

    // unauthorized reports the token the request was sent with, not the one set later, and it
    // fires for the 401 only, not the 403.
    void aRefusedTokenIsNamedEvenWhenItWasReplacedMeanwhile()
    {
        ScriptedHttpServer server;
        ScriptedReply refused = json(401, R"({"code":"UNAUTHORIZED"})");
        // The 100 ms delay keeps the first request in flight while the token is replaced.
        refused.headDelayMs = 100;
        server.enqueue(refused);
        server.enqueue(json(403, R"({"code":"OPERATOR_NOT_ALLOWED"})"));
        ApiClient api;
        api.setBaseUrl(server.baseUrl());
        api.setToken(QStringLiteral("old"));
        QSignalSpy unauthorized(&api, &ApiClient::unauthorized);
        // QCoro tasks start as soon as they are created, so this request is under way with the old
        // token before setToken runs.
        auto request = api.activeCalls();
        api.setToken(QStringLiteral("new"));
        QVERIFY(await(std::move(request)).errorAs<ApiException>());
        QCOMPARE(unauthorized.size(), 1);
        QCOMPARE(unauthorized[0][0].toString(), QStringLiteral("old"));
        QVERIFY(await(api.activeCalls()).errorAs<ApiException>());
        // The 403 leaves the count at one.
        QCOMPARE(unauthorized.size(), 1);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(ApiClientTest)
#include "api_client_test.moc"
