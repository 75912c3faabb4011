/*
 * Starts the simulator over TLS with a certificate made for this run and checks that the device
 * API client, the server check and the realtime channel each fail against it. initTestCase must
 * run first: it creates the key pair in a temporary folder and builds the shared simulator, which
 * cleanupTestCase destroys.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "errors/errors.h"
#include "integration/support/simulator.h"
#include "server/server_config.h"
#include "support/await.h"
#include "test_runner.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

// A server whose certificate the system does not trust (self-signed, made for this run) is
// refused on every path: the device API, the server check and the realtime channel.
class CertificateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                QStringLiteral("-keyout"), m_files.filePath(QStringLiteral("key.pem")),
                QStringLiteral("-out"), m_files.filePath(QStringLiteral("cert.pem")) });
        // Fails the whole case if openssl does not start or takes over 30 s.
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        m_sim = std::make_unique<Simulator>(QStringList { QStringLiteral("--tls-cert"),
            m_files.filePath(QStringLiteral("cert.pem")), QStringLiteral("--tls-key"),
            m_files.filePath(QStringLiteral("key.pem")) });
        // An http address here would mean the TLS arguments were ignored and the tests below would
        // prove nothing.
        QVERIFY(m_sim->address().startsWith(QLatin1String("https://")));
    }
    void cleanupTestCase() { m_sim.reset(); }

    void deviceApiRefusesTheServer()
    {
        ApiClient api;
        api.setBaseUrl(m_sim->address());
        // The simulator's own facility code and password are used, so the expected error is a
        // ConnectionError rather than a refused login.
        QVERIFY(await(api.connectOptions(m_sim->value(QStringLiteral("facility-code")),
                          m_sim->value(QStringLiteral("device-password"))))
                    .errorAs<ConnectionError>());
    }

    void serverCheckCallsItUnreachable()
    {
        const auto failure
            = await(ServerConfig::verify(m_sim->address(), 5s)).errorAs<ServerCheckException>();
        QVERIFY(failure);
        QCOMPARE(failure->problem, ServerProblem::unreachable);
    }

    void realtimeChannelNeverComesUp()
    {
        Realtime channel(m_sim->address(), QStringLiteral("any-token"));
        QSignalSpy connected(&channel, &Realtime::connected);
        channel.connect();
        // Passes when no connected signal arrives within 2.5 s.
        QVERIFY(!connected.wait(2500));
        channel.dispose();
    }

private:
    QTemporaryDir m_files;
    std::unique_ptr<Simulator> m_sim;
};

KESTROLAN_TEST_MAIN(CertificateTest)
#include "certificate_test.moc"
