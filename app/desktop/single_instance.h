#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QLocalServer;

namespace kestrolan {

// One copy of the program per login session. The first copy holds a lock file and listens on
// a local socket beside it; a later copy finds the lock taken, asks the first to bring its
// window forward and leaves. The lock decides who is first (the kernel drops it with a crashed
// process, and a lock left by a dead process is taken over), the socket only carries the
// request: a socket alone cannot tell a running copy from one that left its file behind.
// A first copy that does not answer is hung: its watchdog ends it, and the later copy waits for
// its lock meanwhile and takes over, so that a hung copy never keeps the screen dead.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This copy holds the session's lock and listens for later copies.
        first,
        // No lock could be made here: this copy goes on as if it were the only one.
        unguarded,
        // Another copy holds the lock and was asked to show itself: this copy leaves.
        anotherRuns,
        // Another copy holds the lock, answers nothing and did not end in time: this copy
        // leaves with a failure, so that its supervisor tries again.
        hungCopyStays,
    };

    // `path` is the lock's and the socket's path without their endings; empty when the
    // session has no place for them. `hungCopyPatience` is how long a later copy waits for a
    // first copy that does not answer to end.
    explicit SingleInstance(
        QString path, std::chrono::milliseconds hungCopyPatience = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The path for this user's current login session: in the user's runtime folder, named
    // after the session where the system tells it, or empty when there is no runtime folder.
    static QString sessionPath();

    // Takes the lock, or asks the copy holding it to show itself. Waits at most a moment for
    // that copy's answer, and without one up to the patience for the lock: the window does not
    // exist yet, so nothing on screen stalls.
    Claim claim();

Q_SIGNALS:
    // A later copy asked this one to bring its window forward.
    void raiseRequested();

private:
    void listen();
    void serve();
    bool askFirstCopy() const;
    Claim waitForHungCopy();

    QString m_path;
    std::chrono::milliseconds m_hungCopyPatience;
    std::optional<QLockFile> m_lock;
    // Declared after the lock, so that it closes (removing its socket file) before the lock is
    // freed: from then on the socket file may be the next copy's.
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace kestrolan
