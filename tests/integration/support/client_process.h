#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrolan::test {

// Private home, settings, data and runtime folders for programs a test starts, so that they
// never see the user's own; `environment` is the system's with those folders put in.
class ScratchHome {
public:
    ScratchHome();
    QProcessEnvironment environment;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// One copy of the real program, started as a user would with `--windowed`, with its
// diagnostics collected. A copy still running at the end is killed.
class ClientProcess {
public:
    explicit ClientProcess(const QProcessEnvironment& environment);
    ~ClientProcess();

    // Waits until the program printed `text` on stderr; false when it did not within the time.
    bool printed(const QString& text, int timeoutMs = 10000);
    // The same for the first of several texts.
    bool printedAny(const QStringList& texts, int timeoutMs = 10000);
    QProcess& process() { return m_process; }
    // Everything the program printed on stderr so far.
    QString diagnostics();

private:
    QProcess m_process;
    QString m_diagnostics;
};

} // namespace kestrolan::test
