#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString listening = QStringLiteral("First copy in this session");
const QString raised = QStringLiteral("bringing the window forward");

// One copy of the real program, started as a user would, with its diagnostics collected.
class Copy {
public:
    explicit Copy(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(qEnvironmentVariable("KESTROLAN_BIN_DIR") + QStringLiteral("/kestrolan"),
            { QStringLiteral("--windowed") });
    }

    ~Copy()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool printed(const QString& text, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_diagnostics.contains(text) && !deadline.hasExpired()) {
            m_process.waitForReadyRead(int(deadline.remainingTime()));
            m_diagnostics += QString::fromLocal8Bit(m_process.readAllStandardError());
        }
        return m_diagnostics.contains(text);
    }

    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_diagnostics;
};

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
        QTemporaryDir scratch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" }) {
            const QString folder = scratch.filePath(QLatin1String(name));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(
                folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            environment.insert(QLatin1String(name), folder);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
        environment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("7"));

        auto first = std::make_unique<Copy>(environment);
        QVERIFY(first->printed(listening));
        if (firstCrashes) {
            first.reset();
            // What a crash leaves behind is the point of this row.
            QVERIFY(QFile::exists(
                scratch.filePath(QStringLiteral("XDG_RUNTIME_DIR/kestrolan-7.lock"))));
        }

        environment.insert(QStringLiteral("XDG_SESSION_ID"), secondSession);
        Copy second(environment);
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

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
