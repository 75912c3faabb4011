#include "integration/support/client_process.h"
#include "test_runner.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace kestrolan::test;

namespace {

const QString listening = QStringLiteral("First copy in this session");
const QString raised = QStringLiteral("bringing the window forward");

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyLeavesOnlyWhileTheFirstRunsInItsSession_data()
    {
        QTest::addColumn<QString>("secondSession");
        QTest::addColumn<bool>("firstCrashes");
        QTest::addColumn<bool>("secondLeaves");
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
        environment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("7"));

        auto first = std::make_unique<ClientProcess>(environment);
        QVERIFY(first->printed(listening));
        if (firstCrashes) {
            first.reset();
            // What a crash leaves behind is the point of this row.
            QVERIFY(
                QFile::exists(scratch.path(QStringLiteral("XDG_RUNTIME_DIR/kestrolan-7.lock"))));
        }

        environment.insert(QStringLiteral("XDG_SESSION_ID"), secondSession);
        ClientProcess second(environment);
        if (secondLeaves) {
            QVERIFY(second.process().waitForFinished(5000));
            QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.process().exitCode(), 0);
            QVERIFY(first->printed(raised));
        } else {
            QVERIFY(second.printed(listening));
            QCOMPARE(second.process().state(), QProcess::Running);
        }
    }
};

KESTROLAN_TEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
