#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kestrolan::test {

// A private PC/SC stack (pcsc_stack.py beside this file): pcscd with the virtual reader driver
// and a virtual contactless card, on a socket of its own, steered by the commands the script
// lists. PC/SC clients of this process reach it, and only it: the socket's path goes into
// PCSCLITE_CSOCK_NAME, which pcsc-lite reads once, so a test program makes one stack and
// before any PC/SC call.
class PcscStack {
public:
    // Whether pcscd is installed (scripts/install-deps installs it with the virtual reader).
    static bool installed();

    PcscStack();
    // Takes the card away and stops pcscd.
    ~PcscStack();
    PcscStack(const PcscStack&) = delete;
    PcscStack& operator=(const PcscStack&) = delete;

    // Runs one command ("start", "present 04A22B7C", ...) and says whether it worked.
    bool run(const QString& command);
    // What pcscd wrote, for a failure's message.
    QString daemonLog() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

} // namespace kestrolan::test
