#include "integration/support/client_process.h"
#include "test_runner.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <csignal>

using namespace kestrolan::test;

namespace {

// Every process whose environment carries `mark`: the program's own, and whatever it started,
// however far it was re-parented since.
QList<qint64> marked(const QByteArray& mark)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark))
            found.append(pid);
    }
    return found;
}

// Ends whatever a failing run left behind, so that it cannot outlive the test.
struct Reaper {
    QByteArray mark;
    ~Reaper()
    {
        for (const qint64 pid : marked(mark))
            ::kill(pid_t(pid), SIGKILL);
    }
};

QString describe(const QList<qint64>& pids)
{
    QStringList described;
    for (const qint64 pid : pids) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            described.append(QString::fromLocal8Bit(command.readAll().replace('\0', ' ')));
    }
    return described.join(QStringLiteral("; "));
}

// By either, the program has opened the key store, and so D-Bus.
const QStringList keyStoreOpened { QStringLiteral("Showing connectScreen"),
    QStringLiteral("The device token could not be read") };

} // namespace

// A terminal is switched on and off all day, by a shutdown, a service manager or a kiosk
// script; every start and stop must leave the machine as it was.
class ProcessLifetimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A real display: D-Bus libraries start a bus of their own only where there is one.
        m_display.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24") });
        QVERIFY2(m_display.waitForReadyRead(10000), "Xvfb did not start");
        m_displayName = QStringLiteral(":") + QString::fromLatin1(m_display.readLine()).trimmed();
    }

    void cleanupTestCase()
    {
        m_display.terminate();
        m_display.waitForFinished();
    }

    void twentyStartsAndStopsLeaveNothingRunning_data()
    {
        QTest::addColumn<bool>("sessionBus");
        QTest::newRow("with a session bus") << true;
        QTest::newRow("without a session bus") << false;
    }

    void twentyStartsAndStopsLeaveNothingRunning()
    {
        QFETCH(bool, sessionBus);
        if (sessionBus && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("Needs the session bus that scripts/test provides");

        ScratchHome scratch;
        QProcessEnvironment& environment = scratch.environment;
        environment.insert(QStringLiteral("DISPLAY"), m_displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        if (!sessionBus)
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        const QString run = QUuid::createUuid().toString(QUuid::Id128);
        environment.insert(QStringLiteral("KESTROLAN_TEST_RUN"), run);
        const Reaper reaper { "KESTROLAN_TEST_RUN=" + run.toLatin1() };

        for (int start = 1; start <= 20; ++start) {
            ClientProcess client(environment);
            QVERIFY2(client.printedAny(keyStoreOpened),
                qPrintable(QStringLiteral("start %1").arg(start)));
            client.process().terminate();
            QVERIFY(client.process().waitForFinished(10000));
            QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(client.process().exitCode(), 0);
        }

        QList<qint64> left = marked(reaper.mark);
        for (int waited = 0; !left.isEmpty() && waited < 3000; waited += 100) {
            QTest::qWait(100);
            left = marked(reaper.mark);
        }
        QVERIFY2(left.isEmpty(), qPrintable(describe(left)));
    }

private:
    QProcess m_display;
    QString m_displayName;
};

KESTROLAN_TEST_GUILESS_MAIN(ProcessLifetimeTest)
#include "process_lifetime_test.moc"
