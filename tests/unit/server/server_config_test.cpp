/*
 * Tests server address handling. normalize turns a typed address into one canonical URL or rejects
 * it, and label gives its short display form. load takes the address from saved preferences first,
 * then from the installed server.txt, then from the built-in default. save and reset switch
 * between a chosen address and the installed one. verify probes a candidate's health endpoint
 * through a scripted HTTP server, and the tests check both the request it sends and how each kind
 * of reply is judged.
 */
#include "platform/preferences.h"
#include "server/installed_server_io.h"
#include "server/server_config.h"
#include "support/await.h"
#include "support/scripted_http_server.h"
#include "test_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Writes server.txt into the temporary folder, the file that readInstalledServer and load look
// for.
void writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    QFile file(dir.filePath(QStringLiteral("server.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class ServerConfigTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // empty: not acceptable
        // A bare host is given https.
        QTest::newRow("bare host") << "calls.plant.local"
                                   << "https://calls.plant.local";
        // Surrounding spaces are trimmed, the scheme and host are lowercased, and the trailing
        // slash is dropped.
        QTest::newRow("capitals, http, trailing slash") << "  HTTP://Calls.Plant.LOCAL/ "
                                                        << "http://calls.plant.local";
        QTest::newRow("default https port dropped") << "https://calls.local:443"
                                                    << "https://calls.local";
        QTest::newRow("default http port dropped") << "http://calls.local:80/api"
                                                   << "http://calls.local/api";
        // Repeated trailing slashes are removed too, while the rest of the path is kept.
        QTest::newRow("port and path kept") << "calls.local:8443/forklift//"
                                            << "https://calls.local:8443/forklift";
        // A port is dropped only when it is the default for the address's own scheme, so 443 on
        // http stays.
        QTest::newRow("http on 443 keeps the port") << "http://calls.local:443"
                                                    << "http://calls.local:443";
        QTest::newRow("ip address") << "10.0.0.5:3000"
                                    << "https://10.0.0.5:3000";
        QTest::newRow("empty") << "   "
                               << "";
        // Any query, even an empty one, and any fragment, user info or scheme other than http and
        // https make the address unacceptable.
        QTest::newRow("query") << "https://calls.local/?a=1"
                               << "";
        QTest::newRow("empty query") << "https://calls.local?"
                                     << "";
        QTest::newRow("fragment") << "https://calls.local/#x"
                                  << "";
        QTest::newRow("user") << "https://admin@calls.local"
                              << "";
        QTest::newRow("ftp") << "ftp://calls.local"
                             << "";
        QTest::newRow("no host") << "https:///path"
                                 << "";
        QTest::newRow("space in host") << "calls plant.local"
                                       << "";
        // Port zero is rejected just like a missing host.
        QTest::newRow("port zero") << "https://calls.local:0"
                                   << "";
    }

    void normalize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // value_or turns a rejected address into the empty string that the rows use.
        QCOMPARE(ServerConfig::normalize(input).value_or(QString()), expected);
    }

    void label_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // The scheme and a default port are dropped, while the path and any other port are kept.
        QTest::newRow("default port and path") << "https://calls.local:443/api"
                                               << "calls.local/api";
        QTest::newRow("other port") << "http://calls.local:8080"
                                    << "calls.local:8080";
        QTest::newRow("plain") << "https://calls.local"
                               << "calls.local";
    }

    void label()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(ServerConfig::label(address), expected);
    }

    void loadPrecedence_data()
    {
        QTest::addColumn<QString>("saved");   // empty: nothing saved
        QTest::addColumn<QByteArray>("file"); // empty: no server.txt
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "" << QByteArray() << defaultServerUrl();
        // The marks at both ends, the spaces, the line break and the trailing slash are stripped,
        // and the host is given https.
        QTest::newRow("file with marks, port, slash and line break")
            << "" << QByteArray("\xEF\xBB\xBF calls.local:8443/\r\n\xEF\xBB\xBF")
            << "https://calls.local:8443";
        QTest::newRow("blank file") << "" << QByteArray(" \n\t ") << defaultServerUrl();
        // A file that normalize rejects, or that is not valid UTF-8, falls back to the default
        // rather than failing.
        QTest::newRow("file with a query")
            << "" << QByteArray("calls.local/?x=1") << defaultServerUrl();
        QTest::newRow("file not utf-8")
            << "" << QByteArray("calls\xFF.local") << defaultServerUrl();
        // A saved address beats server.txt and is used as stored.
        QTest::newRow("saved wins, taken as stored")
            << "https://saved.local:9000" << QByteArray("other.local")
            << "https://saved.local:9000";
    }

    void loadPrecedence()
    {
        QFETCH(QString, saved);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (!file.isEmpty())
            writeFile(dir, file);
        MemoryPreferences preferences;
        if (!saved.isEmpty())
            preferences.setText(QStringLiteral("server_url"), saved);
        ServerConfig config(preferences, dir.path());
        // Before load the config reports the default, so constructing it reads neither source.
        QCOMPARE(config.current(), defaultServerUrl());

        // load returns the address it picked and also makes that address current.
        QCOMPARE(config.load(), expected);
        QCOMPARE(config.current(), expected);
    }

    void saveAndReset()
    {
        QTemporaryDir dir;
        writeFile(dir, "installed.local");
        MemoryPreferences preferences;
        ServerConfig config(preferences, dir.path());

        // A saved choice overrides the installed file, both for current and for later loads.
        config.save(QStringLiteral("https://chosen.local"));
        QCOMPARE(config.current(), QStringLiteral("https://chosen.local"));
        QCOMPARE(config.load(), QStringLiteral("https://chosen.local"));

        // reset removes the stored preference and falls back to the installed address, normalized
        // with https.
        QCOMPARE(config.reset(), QStringLiteral("https://installed.local"));
        QVERIFY(!preferences.text(QStringLiteral("server_url")));
        QCOMPARE(config.current(), QStringLiteral("https://installed.local"));
    }

    void installedServerFile()
    {
        QTemporaryDir dir;
        QVERIFY(!readInstalledServer(dir.path()));
        writeFile(dir, "\xEF\xBB\xBF  calls.local \n");
        // Marks and spaces are trimmed, but no scheme is added, so readInstalledServer leaves
        // normalizing to its caller.
        QCOMPARE(readInstalledServer(dir.path()), QStringLiteral("calls.local"));
    }

    void verify_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("problem"); // -1: the check passes
        const auto reply = [](int status, QByteArray body, QByteArray type = "application/json") {
            ScriptedReply r;
            r.status = status;
            r.body = std::move(body);
            r.contentType = std::move(type);
            return r;
        };
        // Only a 200 reply with a JSON object whose service is exactly kestrolan passes; other
        // fields such as version do not matter.
        QTest::newRow("this service")
            << reply(200, R"({"service":"kestrolan","version":"3"})") << -1;
        // The service name is compared with its case.
        QTest::newRow("capitalised name")
            << reply(200, R"({"service":"Kestrolan"})") << int(ServerProblem::notKestrolan);
        // A 404 fails even when its body is right.
        QTest::newRow("not found")
            << reply(404, R"({"service":"kestrolan"})") << int(ServerProblem::notKestrolan);
        QTest::newRow("html") << reply(200, "<html>Welcome</html>", "text/html")
                              << int(ServerProblem::notKestrolan);
        QTest::newRow("array") << reply(200, R"(["kestrolan"])")
                               << int(ServerProblem::notKestrolan);
        // The headers arrive at once but the body only after 1500 ms, past the 500 ms limit given
        // to verify. So the limit covers the whole reply, and running out counts as unreachable
        // rather than as a wrong service.
        ScriptedReply lateBody = reply(200, R"({"service":"kestrolan"})");
        lateBody.bodyDelayMs = 1500;
        QTest::newRow("head at once, body too late") << lateBody << int(ServerProblem::unreachable);
        ScriptedReply silent;
        silent.silent = true;
        QTest::newRow("never answers") << silent << int(ServerProblem::unreachable);
        // Followed, an http address that redirects to https would pass and be stored as http.
        ScriptedReply moved = reply(301, "");
        moved.extraHeaders = { { "Location", "/elsewhere/health" } };
        // The 301 itself is judged, so the server counts as not being the service.
        QTest::newRow("redirect") << moved << int(ServerProblem::notKestrolan);
    }

    void verify()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(int, problem);
        ScriptedHttpServer server;
        server.enqueue(reply);

        // The base address carries a path, so the health check is placed under it, at /api/health.
        const auto outcome
            = await(ServerConfig::verify(server.baseUrl() + QStringLiteral("/api"), 500ms));

        // Exactly one request is made, so a redirect is not followed and a failure is not retried.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().target, QByteArray("/api/health"));
        QCOMPARE(server.requests().first().header("accept"), QByteArray("application/json"));
        // The probe carries no Authorization header.
        QVERIFY(server.requests().first().header("authorization").isEmpty());
        if (problem < 0) {
            QVERIFY(outcome.ok());
            return;
        }
        const auto failure = outcome.errorAs<ServerCheckException>();
        QVERIFY(failure);
        QCOMPARE(int(failure->problem), problem);
    }

    void verifyWithoutAServer()
    {
        // A name under .invalid never resolves, so this check fails before any connection is made.
        const auto unresolvable
            = await(ServerConfig::verify(QStringLiteral("https://kestrolan.invalid")));
        QCOMPARE(unresolvable.errorAs<ServerCheckException>()->problem, ServerProblem::unreachable);
        // Port 1 on loopback refuses here, and the text shows how the exception prints its
        // problem.
        const auto refused = await(ServerConfig::verify(QStringLiteral("http://127.0.0.1:1")));
        QCOMPARE(refused.errorAs<ServerCheckException>()->text(),
            QStringLiteral("ServerCheckException(ServerProblem.unreachable)"));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(ServerConfigTest)
#include "server_config_test.moc"
