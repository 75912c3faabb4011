#include "integration/support/client_device.h"
#include "integration/support/client_process.h"
#include "integration/support/simulator.h"
#include "platform/key_store.h"
#include "support/await.h"
#include "test_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;

namespace {

const QString tokenKey = QStringLiteral("device_token");

// The real program's device token in the session's key store while it lasts.
class StoredToken {
public:
    explicit StoredToken(const QString& token)
    {
        m_stored = await(m_store.write(tokenKey, token)).ok();
    }
    ~StoredToken() { await(m_store.remove(tokenKey)); }
    bool stored() const { return m_stored; }

private:
    KeychainStore m_store;
    bool m_stored = false;
};

} // namespace

// The real program as a truck's terminal on its sign-in screen, with a card-reader service that
// accepts every connection and never answers one: closing it still ends it at once.
class SilentCardServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closingEndsTheProgramWithinTwoSeconds()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No session bus for the key store: run through scripts/in-session");
        Simulator sim;
        const StoredToken token(pairThroughApi(sim, DeviceKind::forklift, QStringLiteral("fl-01")));
        QVERIFY(token.stored());

        ScratchHome scratch;
        QDir().mkpath(scratch.path(QStringLiteral("XDG_CONFIG_HOME/Kestrolan")));
        QFile settings(scratch.path(QStringLiteral("XDG_CONFIG_HOME/Kestrolan/Kestrolan.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nserver_url=" + sim.address().toUtf8() + "\n");
        settings.close();
        // Connections wait in the backlog, accepted and never read.
        QLocalServer silent;
        QVERIFY(silent.listen(scratch.path(QStringLiteral("pcscd.comm"))));

        QProcessEnvironment& environment = scratch.environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        environment.insert(QStringLiteral("PCSCLITE_CSOCK_NAME"), silent.fullServerName());
        ClientProcess client(environment);
        QVERIFY2(client.printed(QStringLiteral("Showing operatorLoginScreen"), 30000),
            qPrintable(client.diagnostics()));
        // The card source asks the service as the sign-in screen comes, and waits for good.
        QTest::qWait(1000);

        QElapsedTimer closing;
        closing.start();
        client.process().terminate();
        QVERIFY(client.process().waitForFinished(10000));
        QVERIFY2(closing.elapsed() <= 2000, qPrintable(QString::number(closing.elapsed())));
        QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.process().exitCode(), 0);
        QVERIFY2(client.diagnostics().contains(QStringLiteral("its reader thread is left behind")),
            qPrintable(client.diagnostics()));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(SilentCardServiceTest)
#include "silent_card_service_test.moc"
