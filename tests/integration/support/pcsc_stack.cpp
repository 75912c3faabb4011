/*
 * Runs a private PC/SC stack through a Python helper spoken to over stdin and stdout. The
 * constructor points PCSCLITE_CSOCK_NAME at a socket inside a temporary folder and launches the
 * script with that folder. `run` writes one command line and reads one answer line, and the
 * destructor sends quit and waits for the helper to end.
 */
#include "integration/support/pcsc_stack.h"

#include <QFile>
#include <QStandardPaths>

namespace kestrolan::test {

namespace {

// Bounds each wait for an answer line, and the wait for the helper to exit after quit.
constexpr int commandLimitMs = 40000;

QString daemon()
{
    return QStandardPaths::findExecutable(QStringLiteral("pcscd"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
            QStringLiteral("/sbin") });
}

} // namespace

bool PcscStack::installed()
{
    return !daemon().isEmpty();
}

PcscStack::PcscStack()
{
    qputenv(
        "PCSCLITE_CSOCK_NAME", QFile::encodeName(m_folder.filePath(QStringLiteral("pcscd.comm"))));
    m_process.setProgram(QStringLiteral("python3"));
    m_process.setArguments({ qEnvironmentVariable("KESTROLAN_SOURCE_DIR")
            + QStringLiteral("/tests/integration/support/pcsc_stack.py"),
        m_folder.path() });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    m_process.waitForStarted();
}

PcscStack::~PcscStack()
{
    run(QStringLiteral("quit"));
    m_process.closeWriteChannel();
    // Kills a helper that has not exited within the limit after quit, so teardown cannot hang on
    // it.
    if (!m_process.waitForFinished(commandLimitMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool PcscStack::run(const QString& command)
{
    m_process.write(command.toUtf8() + '\n');
    // Loops because data may arrive as part of a line; gives false when one wait sees no data
    // within the limit.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(commandLimitMs))
            return false;
    }
    const QByteArray answer = m_process.readLine().trimmed();
    // Any answer other than ok is logged together with its command and counts as a failure.
    if (answer != "ok")
        qWarning("pcsc stack: %s: %s", qPrintable(command), answer.constData());
    return answer == "ok";
}

QString PcscStack::daemonLog() const
{
    QFile log(m_folder.filePath(QStringLiteral("pcscd.log")));
    // Empty when pcscd left no log file.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace kestrolan::test
