/*
 * Runs the real program as separate processes in a scratch home to check that one copy runs per
 * session id. A copy that finds another running in the same XDG_SESSION_ID asks it to bring its
 * window forward and exits with 0. A different session, the lock file a crashed copy leaves
 * behind, or a copy whose UI thread is frozen does not keep a later copy out. The strings below
 * are the lines the tests wait for in each process's output.
 */
#include "integration/support/client_process.h"
#include "test_runner.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace kestrolan::test;

namespace {

// Printed by a copy that became the session's copy.
const QString listening = QStringLiteral("First copy in this session");
const QString raised = QStringLiteral("bringing the window forward");
// Printed by a copy told to freeze its UI thread.
const QString frozen = QStringLiteral("Freezing the UI thread");

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyLeavesOnlyWhileTheFirstRunsInItsSession_data()
    {
        QTest::addColumn<QString>("secondSession");
        QTest::addColumn<bool>("firstCrashes");
        QTest::addColumn<bool>("secondLeaves");
        // Columns: the second copy's session id, whether the first copy is ended before the second
        // starts, and whether the second copy must exit.
        QTest::newRow("same session") << "7" << false << true;
        QTest::newRow("another session of the user") << "8" << false << false;
        QTest::newRow("after the first copy crashed") << "7" << true << false;
    }

    void secondCopyLeavesOnlyWhileTheFirstRunsInItsSession()
    {
        QFETCH(QString, secondSession);
        QFETCH(bool, firstCrashes);
        QFETCH(bool, secondLeaves);
        ScratchHome scratch;
        QProcessEnvironment& environment = scratch.environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        // Both copies run in session 7 unless the row gives the second another id.
        environment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("7"));

        auto first = std::make_unique<ClientProcess>(environment);
        QVERIFY(first->printed(listening));
        if (firstCrashes) {
            // Destroying the ClientProcess ends the first copy, leaving its lock file, as the
            // check below confirms.
            first.reset();
            // What a crash leaves behind is the point of this row.
            QVERIFY(
                QFile::exists(scratch.path(QStringLiteral("XDG_RUNTIME_DIR/kestrolan-7.lock"))));
        }

        // Changed only after the first copy started, so only the second sees it.
        environment.insert(QStringLiteral("XDG_SESSION_ID"), secondSession);
        ClientProcess second(environment);
        if (secondLeaves) {
            QVERIFY(second.process().waitForFinished(5000));
            QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.process().exitCode(), 0);
            // The first copy answered the second by bringing its window forward.
            QVERIFY(first->printed(raised));
        } else {
            // The second copy became the copy of its own session and stays running.
            QVERIFY(second.printed(listening));
            QCOMPARE(second.process().state(), QProcess::Running);
        }
    }

    void aLaterCopyTakesOverFromAHungOne()
    {
        ScratchHome scratch;
        QProcessEnvironment& environment = scratch.environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        environment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("7"));
        // Long enough for the later copy to start on a loaded machine while the first still hangs.
        constexpr int limitMs = 8000;
        // Both copies get the watchdog limit; only the first also gets the freeze.
        environment.insert(
            QStringLiteral("KESTROLAN_TEST_WATCHDOG_LIMIT_MS"), QString::number(limitMs));
        // A separate environment so that only the first copy freezes its UI at once.
        QProcessEnvironment hung = environment;
        hung.insert(QStringLiteral("KESTROLAN_TEST_FREEZE_UI_AFTER_MS"), QStringLiteral("0"));

        ClientProcess first(hung);
        QVERIFY(first.printed(listening));
        QVERIFY(first.printed(frozen));
        ClientProcess second(environment);
        // The later copy finds the first holding the session but getting no answer.
        QVERIFY2(
            second.printed(QStringLiteral("did not answer")), qPrintable(second.diagnostics()));

        // The hung copy's watchdog ends it, and the later copy is the session's copy from then on.
        QVERIFY(first.process().waitForFinished(limitMs + 5000));
        // The watchdog ends the hung copy with a nonzero exit code.
        QVERIFY(first.process().exitCode() != 0);
        // Only after the first copy has ended does the later one take over and start listening.
        QVERIFY2(second.printed(QStringLiteral("this one takes over"), limitMs + 5000),
            qPrintable(second.diagnostics()));
        QVERIFY(second.printed(listening));
        QCOMPARE(second.process().state(), QProcess::Running);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
