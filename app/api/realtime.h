#pragma once

#include <QObject>
#include <QString>

namespace kestrolan {

class Clock;
class RandomSource;
class SocketIoClient;

//! The device's push channel: a Socket.IO connection authenticated with the device token,
//! reduced to two streams. `changes` carries "connect" each time the connection comes up and
//! the name of each of "call.offered", "call.withdrawn", "call.updated" and "sync.required";
//! `connected` carries true when the connection comes up and false when it goes down. Both are
//! delivered queued, after the code that produced them has finished, in order. Failures never
//! reach the owner: the channel retries on its own, except after the server refused the
//! device or disconnected it, which `refused` reports (also queued); a new channel is then the
//! owner's decision.
class Realtime : public QObject {
    Q_OBJECT
public:
    //! Creates the channel for the server base address; does not connect.
    Realtime(const QString& baseUrl, const QString& token, QObject* parent = nullptr);
    Realtime(const QString& baseUrl, const QString& token, Clock& clock, RandomSource& random,
        QObject* parent = nullptr);
    ~Realtime() override;

    //! Opens the connection; called once per channel.
    void connect();
    //! Closes the connection for good; nothing is emitted afterwards, not even what was
    //! already queued.
    void dispose();

Q_SIGNALS:
    void changes(const QString& name);
    void connected(bool up);
    void refused();

private:
    void deliver(const QString& name);
    void deliver(bool up);
    void deliverRefusal();

    SocketIoClient* m_socket;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace kestrolan
