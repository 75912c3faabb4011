#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QWebSocket;

namespace kestrolan {

class Clock;
class RandomSource;
class Timer;

namespace socketio {
struct Frame;
}

//! The wait before reconnection attempt `attempt` (0 for the first after a loss):
//! min(1000 · 2^attempt, 5000) ms, spread by ±50 % with `random` in [0, 1), and never more
//! than 5000 ms. Computed in double so that no attempt count can overflow it.
std::chrono::milliseconds reconnectDelay(int attempt, double random);

//! A Socket.IO 5 client over Engine.IO 4, websocket transport only, for one namespace.
//!
//! The namespace is the base address's path without a trailing slash, or "/". Each client
//! has its own connection. Nothing happens until `open()`; from then on the client keeps
//! reconnecting after every loss with `reconnectDelay`, one attempt at a time, each attempt
//! limited to 20 s up to the namespace's reply. It stops for good when the server refuses the
//! namespace (CONNECT_ERROR) or disconnects the socket itself.
class SocketIoClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds attemptLimit { 20000 };

    //! `baseUrl` is http(s)://host[:port][/path]; https gives wss with the default
    //! certificate checks.
    SocketIoClient(const QUrl& baseUrl, QString deviceToken, Clock& clock, RandomSource& random,
        QObject* parent = nullptr);
    ~SocketIoClient() override;

    //! The websocket address: ws[s]://host[:port]/socket.io/?EIO=4&transport=websocket.
    QUrl socketUrl() const { return m_url; }
    QString nsp() const { return m_nsp; }
    bool isConnected() const { return m_state == State::connected; }

    //! Starts connecting. Only the first call has an effect.
    void open();
    //! Sends the DISCONNECT when connected, closes the connection and stops every timer.
    //! Nothing is emitted afterwards.
    void dispose();

Q_SIGNALS:
    //! The server accepted the namespace connect.
    void connected();
    //! An accepted connection was lost or ended by the server.
    void disconnected();
    //! An event for our namespace; its arguments are not passed on.
    void eventReceived(const QString& name);
    //! The server refused the namespace or ended the connection itself: no attempt follows.
    void stopped();

private:
    enum class State { idle, connecting, connected, waiting, stopped, disposed };

    void startAttempt();
    void onText(const QString& text);
    void onFrame(const socketio::Frame& frame);
    void lose(const QString& reason);
    void stop();
    // Stops every timer and detaches the current socket, which the caller then closes.
    QWebSocket* releaseSocket();
    void dropSocket();
    void send(const QString& text);
    // The Engine.IO handshake of the current attempt has arrived.
    bool handshaken() const { return m_deadPeerAfter.count() > 0; }

    QUrl m_url;
    QString m_nsp;
    QString m_token;
    RandomSource& m_random;
    std::unique_ptr<Timer> m_attemptTimer;
    std::unique_ptr<Timer> m_pingTimer;
    std::unique_ptr<Timer> m_reconnectTimer;
    QPointer<QWebSocket> m_socket;
    std::chrono::milliseconds m_deadPeerAfter {};
    State m_state = State::idle;
    int m_attempt = 0;
};

} // namespace kestrolan
