#pragma once

#include <QObject>

class QSocketNotifier;

namespace kestrolan {

// Announces, on the event loop, the system asking the program to stop: SIGTERM from a
// shutdown or a service manager, SIGINT from a terminal, SIGHUP when that terminal goes.
// Ended by the default action instead, the program would neither write its settings nor close
// its connections. A signal the program was started ignoring (nohup) stays ignored. Windows
// asks a window to close instead, which Qt turns into a close event: nothing is watched there.
// One object at a time; it restores the previous handlers when destroyed.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kestrolan
