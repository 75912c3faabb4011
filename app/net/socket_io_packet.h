#pragma once

#include <QString>

#include <optional>

namespace kestrolan::socketio {

//! One text frame from the server, read as an Engine.IO packet and, for Engine.IO messages,
//! the Socket.IO packet inside it. Everything the client does not act on is `ignored`;
//! anything that does not follow the protocol is `malformed`.
struct Frame {
    enum class Type {
        malformed,
        ignored,
        open,         //!< Engine.IO handshake: `pingInterval`, `pingTimeout`
        close,        //!< Engine.IO close
        ping,         //!< Engine.IO ping
        connect,      //!< Socket.IO CONNECT accepted for `nsp`
        disconnect,   //!< Socket.IO DISCONNECT sent by the server for `nsp`
        connectError, //!< Socket.IO CONNECT_ERROR for `nsp`
        event,        //!< Socket.IO EVENT `eventName` for `nsp`
    };

    Type type = Type::malformed;
    QString nsp;
    QString eventName;
    int pingInterval = 0;
    int pingTimeout = 0;
};

//! Reads one frame. Total: any text gives a `Frame`, nothing throws.
Frame parseFrame(const QString& text) noexcept;

//! The namespace CONNECT with the auth object: `40{…}` or `40/ns,{…}`.
QString connectPacket(const QString& nsp, const QString& deviceToken);
//! The client's DISCONNECT: `41` or `41/ns,`.
QString disconnectPacket(const QString& nsp);
//! The answer to a ping.
inline constexpr char pongPacket[] = "3";

} // namespace kestrolan::socketio
