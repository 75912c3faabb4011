#pragma once

#include "core/engine.h"
#include "core/http_message.h"

namespace kestrolan::sim {

// Maps the device API's methods and paths onto the engine. `path` is the request path with
// the base path already taken off (for example /v1/device/me).
class DeviceApi {
public:
    explicit DeviceApi(Engine& engine)
        : m_engine(engine)
    {
    }
    HttpReply handle(const HttpRequest& request, const QString& path);

private:
    HttpReply route(const HttpRequest& request, const QStringList& parts);
    HttpReply planImage(const HttpRequest& request);

    Engine& m_engine;
};

} // namespace kestrolan::sim
