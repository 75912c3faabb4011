#pragma once

#include "core/control_api.h"
#include "core/demo_driver.h"
#include "core/device_api.h"
#include "core/engine.h"
#include "core/http_server.h"
#include "core/realtime_server.h"
#include "core/traffic.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace kestrolan::sim {

struct SimOptions {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;
    QString basePath; // "" or "/api": no trailing slash
    QString tlsCert;
    QString tlsKey;
    QString facilityPath;
    bool demoDriver = false;
    std::optional<Micros> clockStart;
    bool clockFrozen = false;
    double clockRate = 1.0;
    RealtimeOptions realtime;
    std::optional<QString> devicePassword;
};

// The whole simulator on one port: device API and /health under the base path, the
// realtime channel at /socket.io/, and the control API under /sim/.
class SimServer : public QObject {
    Q_OBJECT
public:
    explicit SimServer(SimOptions options, QObject* parent = nullptr);
    ~SimServer() override;

    // Loads the facility and starts listening; throws FacilityError or std::runtime_error.
    void start();

    QUrl address() const; // what a device is set up with: scheme, host, port, base path
    quint16 port() const { return m_http->port(); }
    Engine& engine() { return *m_engine; }
    Traffic& traffic() { return m_traffic; }
    RealtimeServer& realtime() { return *m_realtime; }
    SimClock& clock() { return m_clock; }

    static QString normalizeBasePath(const QString& path);

private:
    HttpReply handle(const HttpRequest& request);

    SimOptions m_options;
    SimClock m_clock;
    Traffic m_traffic;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<DeviceApi> m_deviceApi;
    std::unique_ptr<ControlApi> m_controlApi;
    RealtimeServer* m_realtime = nullptr;
    HttpServer* m_http = nullptr;
    DemoDriver* m_driver = nullptr;
};

} // namespace kestrolan::sim
