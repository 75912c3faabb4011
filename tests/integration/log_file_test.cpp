#include "integration/support/client_process.h"
#include "test_runner.h"

#include <QFile>
#include <QTest>

using namespace kestrolan::test;

namespace {

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class LogFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The real program, as a terminal starts it: its log lies in the state folder it was given,
    // and the run's first line says which program this is before anything else.
    void theProgramStartsItsLogWithItsVersion()
    {
        ScratchHome scratch;
        scratch.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString log
            = scratch.path(QStringLiteral("XDG_STATE_HOME/kestrolan/logs/kestrolan.log"));
        ClientProcess client(scratch.environment);
        QTRY_VERIFY_WITH_TIMEOUT(!linesOf(log).isEmpty(), 10000);
        const QString first = linesOf(log).first();
        QVERIFY2(
            first.contains(QStringLiteral(" info kestrolan.ui: Kestrolan 1.0.1 (5) starts on ")),
            qPrintable(first));
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            // Unpaired, with no address saved and no server.txt beside the program.
            const auto device = [&] {
                for (const QString& line : linesOf(log))
                    if (line.contains(QStringLiteral("Device: ")))
                        return line;
                return QString();
            };
            QTRY_VERIFY_WITH_TIMEOUT(!device().isEmpty(), 10000);
            QVERIFY2(device().contains(QStringLiteral("Device: not paired; server ")),
                qPrintable(device()));
        }
        client.process().terminate();
        QVERIFY(client.process().waitForFinished(5000));
        QCOMPARE(client.process().exitCode(), 0);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(LogFileTest)
#include "log_file_test.moc"
