/*
 * Tests the simulator's Socket.IO realtime channel over a raw Engine.IO v4 WebSocket: the open
 * packet, joining the /api namespace with a device token, which paired devices receive which call
 * events as a call moves through its life, server-side disconnects and drops, ping timeouts and
 * handshake refusals. Peer plays the client side by hand, recording each text frame and optionally
 * answering pings, so the tests can assert on exact frame text. Frames start with an Engine.IO
 * type digit (0 open, 2 ping, 3 pong, 4 message); a message adds a Socket.IO type (0 connect, 1
 * disconnect, 2 event, 4 connect error), then the namespace and a comma unless it is the main
 * namespace.
 */
#include "support/sim_fixture.h"
#include "test_runner.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace kestrolan::sim;
using namespace kestrolan::sim::test;
using nlohmann::json;

namespace {

// A bare Engine.IO peer that keeps every frame it receives and, when asked, answers pings.
class Peer : public QObject {
public:
    // Each frame is recorded before any pong is sent; with answerPings false the server gets no
    // pongs. The URL asks straight for the websocket transport with EIO=4, so no long-polling
    // phase comes first.
    explicit Peer(quint16 port, bool answerPings = true)
    {
        connect(&socket, &QWebSocket::textMessageReceived, this,
            [this, answerPings](const QString& frame) {
                frames.append(frame);
                // A ping is the one-character frame 2, and the pong is 3.
                if (answerPings && frame == QLatin1String("2"))
                    socket.sendTextMessage(QStringLiteral("3"));
            });
        socket.open(QUrl(
            QStringLiteral("ws://127.0.0.1:%1/socket.io/?EIO=4&transport=websocket").arg(port)));
    }

    bool opened()
    {
        // The server's first frame is the open packet, so any recorded frame means the Engine.IO
        // session is open; qWaitFor gives up with false after its default timeout.
        return QTest::qWaitFor([this] { return !frames.isEmpty(); });
    }
    bool join(const QString& token, const QString& nameSpace = QStringLiteral("/api"))
    {
        // A null token sends no auth object at all; otherwise the token goes in a deviceToken
        // field. The main namespace / is written without a name or comma, as the protocol omits
        // it.
        const QString auth
            = token.isNull() ? QString() : QStringLiteral("{\"deviceToken\":\"%1\"}").arg(token);
        socket.sendTextMessage(QStringLiteral("40")
            + (nameSpace == QLatin1String("/") ? QString() : nameSpace + QLatin1Char(',')) + auth);
        // Waits for a second frame, normally the connect ack or error after the open packet; on a
        // peer that already holds two or more frames this returns at once.
        return QTest::qWaitFor([this] { return frames.size() >= 2; });
    }
    QStringList events() const
    {
        QStringList names;
        for (const QString& frame : frames) {
            // Only event packets on /api count. The JSON array after the seven-character prefix
            // holds the event name first, then its data.
            if (frame.startsWith(QLatin1String("42/api,"))) {
                const json packet = json::parse(frame.mid(7).toStdString(), nullptr, false);
                names.append(QString::fromStdString(packet[0].get<std::string>()));
            }
        }
        return names;
    }

    QWebSocket socket;
    QStringList frames;
};

} // namespace

class SimRealtimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openPacket()
    {
        SimFixture sim;
        Peer peer(sim.server().port());
        QVERIFY(peer.opened());
        QVERIFY(peer.frames.first().startsWith(QLatin1Char('0')));
        const json open = json::parse(peer.frames.first().mid(1).toStdString());
        QVERIFY(open["sid"].is_string());
        QCOMPARE(open["upgrades"].size(), 0u);
        QCOMPARE(open["pingInterval"].get<int>(), 25000);
        QCOMPARE(open["pingTimeout"].get<int>(), 20000);
        QVERIFY(open["maxPayload"].get<int>() > 0);
    }

    void namespaceConnect_data()
    {
        QTest::addColumn<QString>("token"); // "valid", "unknown", or null for no auth object
        QTest::addColumn<QString>("nameSpace");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("expected");
        // A successful connect is acknowledged with 40/api and a JSON object holding a sid. Every
        // refusal is a 44 connect error with a message, and for the main namespace that error
        // omits the name and comma.
        QTest::newRow("valid token") << "valid"
                                     << "/api" << false << "40/api,{\"sid\":\"";
        QTest::newRow("no auth object")
            << QString() << "/api" << false << "44/api,{\"message\":\"Unauthorized\"}";
        QTest::newRow("unknown token")
            << "unknown"
            << "/api" << false << "44/api,{\"message\":\"Unauthorized\"}";
        QTest::newRow("main namespace instead of the base path")
            << "valid"
            << "/" << false << "44{\"message\":\"Invalid namespace\"}";
        QTest::newRow("other namespace")
            << "valid"
            << "/forklift" << false << "44/forklift,{\"message\":\"Invalid namespace\"}";
        QTest::newRow("refused by the control API")
            << "valid"
            << "/api" << true << "44/api,{\"message\":\"Connections are refused\"}";
    }

    void namespaceConnect()
    {
        QFETCH(QString, token);
        QFETCH(QString, nameSpace);
        QFETCH(bool, refused);
        QFETCH(QString, expected);
        SimFixture sim;
        const QString valid = sim.pair(QStringLiteral("forklift"), QStringLiteral("fl-07"));
        // Connections are refused through the control API before the peer opens, so even a valid
        // token gets the refusal message.
        if (refused)
            QCOMPARE(sim.control("POST", QStringLiteral("/realtime/refuse"), json::object()).status,
                200);
        Peer peer(sim.server().port());
        QVERIFY(peer.opened());
        // The unknown case puts an x in front of a real token, so the token sent matches no paired
        // device.
        QVERIFY(peer.join(token == QLatin1String("valid") ? valid
                : token == QLatin1String("unknown")       ? QStringLiteral("x") + valid
                                                          : QString(),
            nameSpace));
        // frames[0] is the open packet, so frames[1] is the answer to the connect.
        QVERIFY2(peer.frames[1].startsWith(expected), qPrintable(peer.frames[1]));
    }

    void eventsReachTheDevicesConcerned()
    {
        SimFixture sim;
        // Six devices join /api: the calling location, a second location, the target station, two
        // forklifts and a board. One returns call from loc-press-line-3 to loc-empties-store is
        // created, accepted, released and cancelled, and after each step every peer must have
        // received exactly the listed events.
        const QString location
            = sim.pair(QStringLiteral("location"), QStringLiteral("loc-press-line-3"));
        QMap<QString, QString> tokens {
            { QStringLiteral("location"), location },
            { QStringLiteral("otherLocation"),
                sim.pair(QStringLiteral("location"), QStringLiteral("loc-press-line-4")) },
            { QStringLiteral("target"),
                sim.pair(QStringLiteral("location"), QStringLiteral("loc-empties-store")) },
            { QStringLiteral("taker"),
                sim.pair(QStringLiteral("forklift"), QStringLiteral("fl-07")) },
            { QStringLiteral("otherForklift"),
                sim.pair(QStringLiteral("forklift"), QStringLiteral("fl-08")) },
            { QStringLiteral("board"), sim.pair(QStringLiteral("board")) },
        };
        // Peers are held through unique_ptr because Peer is a QObject and can be neither copied
        // nor moved into the map.
        std::map<QString, std::unique_ptr<Peer>> peers;
        for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) {
            peers[it.key()] = std::make_unique<Peer>(sim.server().port());
            QVERIFY(peers[it.key()]->opened());
            QVERIFY(peers[it.key()]->join(it.value()));
        }
        // Every peer is checked, including those absent from wanted, for which value() gives an
        // empty list, so a device that should get nothing must get nothing. Frames are cleared
        // afterwards so that each step is judged on its own events; otherLocation appears in none
        // of the call steps.
        const auto expect = [&](const QMap<QString, QStringList>& wanted) {
            for (auto& [name, peer] : peers) {
                QTRY_COMPARE_WITH_TIMEOUT(peer->events(), wanted.value(name), 2000);
                peer->frames.clear();
            }
        };

        const Reply created = sim.send("POST", QStringLiteral("/v1/device/calls"),
            { { "callTypeId", "ct-returns" }, { "clientRequestId", "r1" },
                { "targetLocationId", "loc-empties-store" } },
            location);
        const QString callId = QString::fromStdString(created.body["id"].get<std::string>());
        // On creation both forklifts are offered the call, while the calling location, the target
        // location and the board get call.updated.
        expect({ { QStringLiteral("taker"), { QStringLiteral("call.offered") } },
            { QStringLiteral("otherForklift"), { QStringLiteral("call.offered") } },
            { QStringLiteral("location"), { QStringLiteral("call.updated") } },
            { QStringLiteral("target"), { QStringLiteral("call.updated") } },
            { QStringLiteral("board"), { QStringLiteral("call.updated") } } });

        sim.send("POST", QStringLiteral("/v1/device/calls/") + callId + QStringLiteral("/accept"),
            nullptr, tokens[QStringLiteral("taker")]);
        // Once the call is taken, the other forklift's offer is withdrawn and the taker gets an
        // update instead.
        expect({ { QStringLiteral("otherForklift"), { QStringLiteral("call.withdrawn") } },
            { QStringLiteral("taker"), { QStringLiteral("call.updated") } },
            { QStringLiteral("location"), { QStringLiteral("call.updated") } },
            { QStringLiteral("target"), { QStringLiteral("call.updated") } },
            { QStringLiteral("board"), { QStringLiteral("call.updated") } } });

        sim.send("POST", QStringLiteral("/v1/device/calls/") + callId + QStringLiteral("/release"),
            nullptr, tokens[QStringLiteral("taker")]);
        // Release offers the call again, but only to the forklift that did not hold it; the one
        // that let go just gets an update.
        expect({ { QStringLiteral("otherForklift"), { QStringLiteral("call.offered") } },
            { QStringLiteral("taker"), { QStringLiteral("call.updated") } },
            { QStringLiteral("location"), { QStringLiteral("call.updated") } },
            { QStringLiteral("target"), { QStringLiteral("call.updated") } },
            { QStringLiteral("board"), { QStringLiteral("call.updated") } } });

        sim.send("POST", QStringLiteral("/v1/device/calls/") + callId + QStringLiteral("/cancel"),
            nullptr, location);
        // Cancelling withdraws the call from both forklifts, whatever each last saw.
        expect({ { QStringLiteral("otherForklift"), { QStringLiteral("call.withdrawn") } },
            { QStringLiteral("taker"), { QStringLiteral("call.withdrawn") } },
            { QStringLiteral("location"), { QStringLiteral("call.updated") } },
            { QStringLiteral("target"), { QStringLiteral("call.updated") } },
            { QStringLiteral("board"), { QStringLiteral("call.updated") } } });

        // An administrator-side change asks every device to fetch its state anew.
        sim.control("POST", QStringLiteral("/reset"));
        // Unlike the call events, the sync request reaches all six peers, otherLocation included.
        QMap<QString, QStringList> everyone;
        for (const auto& [name, peer] : peers)
            everyone[name] = { QStringLiteral("sync.required") };
        expect(everyone);
    }

    void serverEndsSessions()
    {
        SimFixture sim;
        const QString token = sim.pair(QStringLiteral("board"));
        Peer peer(sim.server().port());
        QVERIFY(peer.opened());
        QVERIFY(peer.join(token));

        // emit sends any named event with the given data to the joined devices.
        // realtime/disconnect then ends the Socket.IO session with 41/api, but the WebSocket stays
        // connected, so the same peer can join again.
        sim.control("POST", QStringLiteral("/realtime/emit"),
            { { "event", "call.updated" }, { "data", { { "callId", "c" } } } });
        QTRY_COMPARE(
            peer.frames.last(), QStringLiteral("42/api,[\"call.updated\",{\"callId\":\"c\"}]"));
        sim.control("POST", QStringLiteral("/realtime/disconnect"), json::object());
        QTRY_COMPARE(peer.frames.last(), QStringLiteral("41/api,"));
        QCOMPARE(peer.socket.state(), QAbstractSocket::ConnectedState);

        // A removed device loses its channel the same way.
        QVERIFY(peer.join(token));
        // deviceId looks up the device id for this token so the control path can name the device.
        sim.control(
            "POST", QStringLiteral("/devices/") + sim.deviceId(token) + QStringLiteral("/remove"));
        QTRY_COMPARE(peer.frames.last(), QStringLiteral("41/api,"));

        // Unlike the disconnects above, a drop closes the WebSocket itself.
        sim.control("POST", QStringLiteral("/realtime/drop"));
        QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
    }

    void pingTimeoutClosesTheConnection_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("peer answers") << true;
        QTest::newRow("peer is silent") << false;
    }

    void pingTimeoutClosesTheConnection()
    {
        QFETCH(bool, answer);
        // These options make pings frequent enough that several fit within the QTRY timeout. An
        // answering peer must see at least four pings while staying connected; a silent peer must
        // be closed after the first ping, before a second one is sent.
        SimFixture sim(RealtimeOptions { 30, 60, 1000000, {} });
        Peer peer(sim.server().port(), answer);
        QVERIFY(peer.opened());
        QTRY_VERIFY(peer.frames.count(QStringLiteral("2")) >= 1);
        if (answer) {
            QTRY_VERIFY(peer.frames.count(QStringLiteral("2")) >= 4);
            QCOMPARE(peer.socket.state(), QAbstractSocket::ConnectedState);
        } else {
            QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(peer.frames.count(QStringLiteral("2")), 1);
        }
    }

    // Handshake errors are answered as a plain HTTP 400 to the upgrade request, with a JSON body
    // holding the Engine.IO error code and message.
    void handshakeRefusals_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("long-polling is not offered")
            << "EIO=4&transport=polling"
            << QByteArray("{\"code\":0,\"message\":\"Transport unknown\"}");
        QTest::newRow("older protocol")
            << "EIO=3&transport=websocket"
            << QByteArray("{\"code\":5,\"message\":\"Unsupported protocol version\"}");
    }

    void handshakeRefusals()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, expected);
        SimFixture sim;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sim.server().port());
        QVERIFY(socket.waitForConnected());
        // The upgrade request is written by hand so the server's HTTP refusal can be read as raw
        // bytes and compared.
        socket.write("GET /socket.io/?" + query.toLatin1()
            + " HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: "
              "websocket\r\nSec-WebSocket-Version: 13\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        QByteArray received;
        // Bytes are accumulated across reads, because the reply may arrive in several pieces.
        QTRY_VERIFY((received += socket.readAll()).contains(expected));
        QVERIFY(received.startsWith("HTTP/1.1 400"));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(SimRealtimeTest)
#include "sim_realtime_test.moc"
