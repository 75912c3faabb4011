#include "desktop/watchdog.h"
#include "integration/support/client_process.h"
#include "test_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;

namespace {

const QString freezing = QStringLiteral("Freezing the UI thread");
const QString ending = QStringLiteral("ending the program so that it is started again");

// The last screen the program announced before `before` in its diagnostics.
QString lastScreenShown(const QString& diagnostics, const QString& before)
{
    static const QRegularExpression shown(QStringLiteral("Showing (\\w+)"));
    QString screen;
    for (const QRegularExpressionMatch& match :
        shown.globalMatch(diagnostics.left(diagnostics.indexOf(before))))
        screen = match.captured(1);
    return screen;
}

} // namespace

// The real program with its UI thread frozen on purpose: its watchdog ends it with a failure,
// which its supervisor takes as the sign to start it again.
class FrozenProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFrozenUiThreadEndsTheProgramAfterTheLimit_data()
    {
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("toleranceMs");
        QTest::newRow("a shortened limit") << 3000 << 1000;
        QTest::newRow("the program's own limit") << int(Watchdog::defaultLimit.count()) << 5000;
    }

    void aFrozenUiThreadEndsTheProgramAfterTheLimit()
    {
        QFETCH(int, limitMs);
        QFETCH(int, toleranceMs);
        ScratchHome scratch;
        QProcessEnvironment& environment = scratch.environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        // Past the splash's least time, so that a screen was chosen and shown.
        environment.insert(
            QStringLiteral("KESTROLAN_TEST_FREEZE_UI_AFTER_MS"), QStringLiteral("2500"));
        if (limitMs != Watchdog::defaultLimit.count())
            environment.insert(
                QStringLiteral("KESTROLAN_TEST_WATCHDOG_LIMIT_MS"), QString::number(limitMs));

        ClientProcess client(environment);
        QVERIFY2(client.printed(freezing, 20000), qPrintable(client.diagnostics()));
        QElapsedTimer frozen;
        frozen.start();
        QVERIFY(client.process().waitForFinished(limitMs + toleranceMs + 5000));
        const qint64 lasted = frozen.elapsed();

        QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.process().exitCode(), Watchdog::exitCode);
        QVERIFY2(qAbs(lasted - limitMs) <= toleranceMs, qPrintable(QString::number(lasted)));
        const QString diagnostics = client.diagnostics();
        const QString screen = lastScreenShown(diagnostics, freezing);
        QVERIFY2(!screen.isEmpty(), qPrintable(diagnostics));
        const QRegularExpression line(
            QStringLiteral("processed no events for (\\d+\\.\\d) s, showing (\\w+): ") + ending);
        const QRegularExpressionMatch logged = line.match(diagnostics);
        QVERIFY2(logged.hasMatch(), qPrintable(diagnostics));
        QCOMPARE(logged.captured(2), screen);
        QVERIFY2(qAbs(logged.captured(1).toDouble() * 1000 - limitMs) <= toleranceMs,
            qPrintable(logged.captured(0)));
        // The process ends at once after the line, so the log's writer thread gets no second
        // chance: the line must be on disk when the watchdog ends it.
        QFile log(scratch.path(QStringLiteral("XDG_STATE_HOME/kestrolan/logs/kestrolan.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(log.readAll()).contains(line), qPrintable(log.fileName()));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(FrozenProgramTest)
#include "frozen_program_test.moc"
