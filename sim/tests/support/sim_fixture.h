#pragma once

#include "core/sim_server.h"

#include <QNetworkAccessManager>

#include <memory>

namespace kestrolan::sim::test {

struct Reply {
    int status = 0;
    nlohmann::json body;
    QString code() const;
};

// A simulator on a free loopback port of this process, with a frozen clock and a known
// device password, and a plain HTTP client for it.
class SimFixture {
public:
    static constexpr const char* password = "test-password";
    static constexpr const char* facilityCode = "KSWN7Q4M";

    explicit SimFixture(RealtimeOptions realtime = {});

    SimServer& server() { return *m_server; }
    Engine& engine() { return m_server->engine(); }
    // `path` below the base path, for example /v1/device/me.
    Reply send(const QByteArray& method, const QString& path, const nlohmann::json& body = nullptr,
        const QString& token = {});
    Reply control(
        const QByteArray& method, const QString& path, const nlohmann::json& body = nullptr);
    // Pairs a device; `kind` location, forklift or board. Returns the device token.
    QString pair(const QString& kind, const QString& id = {});
    QString deviceId(const QString& token);

private:
    Reply request(const QByteArray& method, const QUrl& url, const nlohmann::json& body,
        const QString& token);

    std::unique_ptr<SimServer> m_server;
    QNetworkAccessManager m_network;
};

} // namespace kestrolan::sim::test
