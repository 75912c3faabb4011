#include "net/socket_io_packet.h"

#include <cstddef>
#include <cstdint>

// Any frame text: the parser must return, never throw, crash or read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const kestrolan::socketio::Frame frame = kestrolan::socketio::parseFrame(text);
    if (frame.type == kestrolan::socketio::Frame::Type::open
        && (frame.pingInterval <= 0 || frame.pingTimeout <= 0))
        __builtin_trap();
    return 0;
}
