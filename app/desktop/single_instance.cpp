#include "desktop/single_instance.h"

#include "platform/log.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace kestrolan {

namespace {

const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
const QByteArray raisedAnswer = QByteArrayLiteral("raised\n");

// How long a later copy waits for the first one's answer, in all.
constexpr int patienceMs = 2000;
// Between the first copy taking the lock and listening there is a moment without a socket.
constexpr unsigned long connectRetryMs = 50;

QString lockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

QString socketPath(const QString& path)
{
    return path + QStringLiteral(".socket");
}

} // namespace

SingleInstance::SingleInstance(
    QString path, std::chrono::milliseconds hungCopyPatience, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_hungCopyPatience(hungCopyPatience)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::sessionPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The runtime folder is shared by all of a user's login sessions; each session gets its copy.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    session.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return runtime + QStringLiteral("/kestrolan")
        + (session.isEmpty() ? QString() : QLatin1Char('-') + session);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_path.isEmpty()) {
        qCWarning(lcUi) << "No runtime folder for the one-copy lock: going on as the only copy";
        return Claim::unguarded;
    }
    m_lock.emplace(lockPath(m_path));
    // Only a lock whose process is gone is stale: a copy that has run for weeks keeps its claim.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::first;
    }
    const QLockFile::LockError error = m_lock->error();
    if (error == QLockFile::LockFailedError)
        return askFirstCopy() ? Claim::anotherRuns : waitForHungCopy();
    m_lock.reset();
    qCWarning(lcUi) << "The one-copy lock" << lockPath(m_path) << "cannot be made (error"
                    << int(error) << "): going on as the only copy";
    return Claim::unguarded;
}

void SingleInstance::listen()
{
    // A socket file left by a crashed copy would refuse the listen; the lock says it is ours.
    QLocalServer::removeServer(socketPath(m_path));
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath(m_path))) {
        qCWarning(lcUi) << "Later copies cannot reach this one:" << m_server->errorString();
        m_server.reset();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::serve);
    qCDebug(lcUi) << "First copy in this session, listening at" << m_server->fullServerName();
}

void SingleInstance::serve()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == raiseRequest) {
                qCDebug(lcUi) << "Another copy was started: bringing the window forward";
                socket->write(raisedAnswer);
                Q_EMIT raiseRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::askFirstCopy() const
{
    const QDeadlineTimer deadline(patienceMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath(m_path));
    while (!socket.waitForConnected(int(deadline.remainingTime())) && !deadline.hasExpired()) {
        QThread::msleep(connectRetryMs);
        socket.connectToServer(socketPath(m_path));
    }
    bool answered = socket.state() == QLocalSocket::ConnectedState;
    if (answered) {
        socket.write(raiseRequest);
        answered = socket.waitForBytesWritten(int(deadline.remainingTime()));
    }
    while (answered && !socket.canReadLine())
        answered = socket.waitForReadyRead(int(deadline.remainingTime()));
    if (answered && socket.readLine() == raisedAnswer)
        return true;
    const QString warning = QStringLiteral("The running copy did not answer the request to show "
                                           "itself (%1): waiting up to %2 s for it to end")
                                .arg(socket.errorString())
                                .arg(m_hungCopyPatience.count() / 1000);
    qCWarning(lcUi).noquote() << warning;
    return false;
}

SingleInstance::Claim SingleInstance::waitForHungCopy()
{
    // A copy that holds the lock and does not answer is alive and hung, and its screen with
    // it: its watchdog ends it within its limit, the lock is free then (a dead holder's lock
    // is stale), and this copy takes over the session instead of leaving a dead screen.
    if (m_lock->tryLock(int(m_hungCopyPatience.count()))) {
        qCWarning(lcUi) << "The copy that did not answer has ended: this one takes over";
        listen();
        return Claim::first;
    }
    m_lock.reset();
    qCWarning(lcUi) << "The running copy neither answers nor ends: leaving";
    return Claim::hungCopyStays;
}

} // namespace kestrolan
