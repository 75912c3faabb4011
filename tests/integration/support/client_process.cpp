/*
 * Isolates real program runs and watches them. ScratchHome creates private home and XDG folders
 * and an environment that points at them. ClientProcess launches the kestrolan binary with such an
 * environment and gathers its stderr into one growing buffer. `printed` and `printedAny` check
 * that buffer against a deadline, and the destructor kills the program and waits for it to exit.
 */
#include "integration/support/client_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace kestrolan::test {

ScratchHome::ScratchHome()
    : environment(QProcessEnvironment::systemEnvironment())
{
    for (const char* name :
        { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString folder = m_dir.filePath(QLatin1String(name));
        QDir().mkpath(folder);
        // The XDG base directory rules require the runtime folder to be accessible to its owner
        // alone, and every folder gets the same owner-only mode.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QLatin1String(name), folder);
    }
}

ClientProcess::ClientProcess(const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    // Makes stderr the read channel, so waitForReadyRead wakes when diagnostics arrive.
    m_process.setReadChannel(QProcess::StandardError);
    m_process.start(qEnvironmentVariable("KESTROLAN_BIN_DIR") + QStringLiteral("/kestrolan"),
        { QStringLiteral("--windowed") });
}

ClientProcess::~ClientProcess()
{
    m_process.kill();
    m_process.waitForFinished();
}

bool ClientProcess::printed(const QString& text, int timeoutMs)
{
    return printedAny({ text }, timeoutMs);
}

bool ClientProcess::printedAny(const QStringList& texts, int timeoutMs)
{
    const auto seen = [&] {
        return std::any_of(texts.begin(), texts.end(),
            [&](const QString& text) { return m_diagnostics.contains(text); });
    };
    const QDeadlineTimer deadline(timeoutMs);
    while (!seen() && !deadline.hasExpired()) {
        // Waits no longer than the time left. Text from earlier reads stays in m_diagnostics, so a
        // text seen once also satisfies any later call at once.
        m_process.waitForReadyRead(int(deadline.remainingTime()));
        m_diagnostics += QString::fromLocal8Bit(m_process.readAllStandardError());
    }
    return seen();
}

QString ClientProcess::diagnostics()
{
    m_diagnostics += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_diagnostics;
}

} // namespace kestrolan::test
