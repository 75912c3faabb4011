/*
 * Assembles the simulator on one port. The constructor normalizes options and sets up the shared
 * clock. start() then loads the facility into the engine and creates the realtime server, both
 * APIs and the HTTP server, wires engine signals to realtime delivery and begins listening.
 * handle() routes each plain HTTP request by path: /sim to the control API, a bare /socket.io to a
 * fixed error, and /health and everything else under the base path to the device API. The
 * accessors dereference objects made in start(), so start() must run first.
 */
#include "core/sim_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

namespace kestrolan::sim {

namespace {

// Loads a PEM chain and a key, tried as RSA and then as EC, and throws runtime_error naming the
// file when either is missing. VerifyNone means connecting clients are not asked for certificates.
QSslConfiguration tlsConfiguration(const QString& certPath, const QString& keyPath)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certPath, QSsl::Pem);
    if (chain.isEmpty())
        throw std::runtime_error("no certificate in " + certPath.toStdString());
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + keyPath.toStdString());
    const QByteArray pem = keyFile.readAll();
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        throw std::runtime_error("no RSA or EC private key in " + keyPath.toStdString());
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificateChain(chain);
    conf.setPrivateKey(key);
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    return conf;
}

} // namespace

SimServer::SimServer(SimOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Normalizing once here means every later prefix test compares against the same form. The
    // realtime namespace follows the base path, or "/" when that is empty.
    m_options.basePath = normalizeBasePath(m_options.basePath);
    m_options.realtime.nameSpace
        = m_options.basePath.isEmpty() ? QStringLiteral("/") : m_options.basePath;
    if (m_options.clockStart)
        m_clock.startAt(*m_options.clockStart);
    m_clock.setRate(m_options.clockRate);
    m_clock.setFrozen(m_options.clockFrozen);
}

SimServer::~SimServer() = default;

// Trims, strips trailing slashes and adds a leading one; e.g. " api/ " becomes "/api", and both
// "/" and "" become "".
QString SimServer::normalizeBasePath(const QString& path)
{
    QString out = path.trimmed();
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    if (!out.isEmpty() && !out.startsWith(QLatin1Char('/')))
        out.prepend(QLatin1Char('/'));
    return out;
}

void SimServer::start()
{
    m_engine = std::make_unique<Engine>(Facility::load(m_options.facilityPath), m_clock);
    if (m_options.devicePassword)
        m_engine->setDevicePassword(*m_options.devicePassword);
    // The resolver reads m_engine only when called, and m_engine is already set on the line
    // before.
    m_realtime = new RealtimeServer(
        m_options.realtime,
        [this](const QString& token) { return m_engine->deviceForToken(token); }, this);
    // m_realtime is the context object, so this connection ends if the realtime server is
    // destroyed.
    connect(m_engine.get(), &Engine::delivered, m_realtime,
        [this](const QStringList& ids, const QString& event, const QByteArray& payload) {
            m_realtime->deliver(ids, event, payload);
        });
    // A removed device loses its realtime sockets at once.
    connect(m_engine.get(), &Engine::deviceRemoved, m_realtime,
        [this](const QString& id) { m_realtime->disconnectDevices(QStringList { id }); });
    m_deviceApi = std::make_unique<DeviceApi>(*m_engine);
    m_controlApi = std::make_unique<ControlApi>(*m_engine, m_traffic, *m_realtime, m_clock);

    std::optional<QSslConfiguration> tls;
    // Either path alone turns TLS on; tlsConfiguration then throws when the other one is empty or
    // unreadable.
    if (!m_options.tlsCert.isEmpty() || !m_options.tlsKey.isEmpty())
        tls = tlsConfiguration(m_options.tlsCert, m_options.tlsKey);
    m_http = new HttpServer(
        m_traffic, [this](const HttpRequest& r) { return handle(r); },
        [this](const HttpRequest& r, QTcpSocket* s) { return m_realtime->upgrade(r, s); }, this);
    // Only the literal name "localhost" is translated. Any other name that does not parse as an
    // address gives a null address and throws below.
    const QHostAddress address = m_options.host == QLatin1String("localhost")
        ? QHostAddress(QHostAddress::LocalHost)
        : QHostAddress(m_options.host);
    if (address.isNull())
        throw std::runtime_error("cannot listen on " + m_options.host.toStdString());
    QString error;
    // Port 0 lets the system pick a port; port() reports the one actually bound.
    if (!m_http->listen(address, m_options.port, tls, &error))
        throw std::runtime_error("cannot listen: " + error.toStdString());

    if (m_options.demoDriver) {
        const Facility& f = m_engine->facility();
        // The driver's forklift is the facility's demo forklift, else the last forklift listed.
        // With no forklifts, no driver is made.
        const QString forklift
            = f.demoForkliftId.value_or(f.forklifts.isEmpty() ? QString() : f.forklifts.last().id);
        if (!forklift.isEmpty())
            m_driver = new DemoDriver(*m_engine, m_clock, forklift, this);
    }
}

QUrl SimServer::address() const
{
    QUrl url;
    url.setScheme(m_http->secure() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_options.host);
    url.setPort(m_http->port());
    url.setPath(m_options.basePath);
    return url;
}

HttpReply SimServer::handle(const HttpRequest& request)
{
    const QString path = request.path();
    // The control API is matched before the base path, so it stays at /sim even when a base path
    // is set.
    if (path == QLatin1String("/sim") || path.startsWith(QLatin1String("/sim/")))
        return m_controlApi->handle(request);
    // Plain HTTP at /socket.io gets status 400 with code 0 and "Transport unknown"; upgrades are
    // passed to the realtime server through the HTTP server's upgrade hook instead.
    if (path == QLatin1String("/socket.io") || path == QLatin1String("/socket.io/"))
        return HttpReply::json(400, Json { { "code", 0 }, { "message", "Transport unknown" } });

    const QString& base = m_options.basePath;
    // With base "/api", both "/api" and "/api/x" pass, but "/apix" is refused.
    if (!base.isEmpty() && path != base && !path.startsWith(base + QLatin1Char('/')))
        return HttpReply::error(
            404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such endpoint."));
    // rest is what follows the base, e.g. "/api/health" gives "/health"; with an empty base it is
    // the whole path.
    const QString rest = path.mid(base.size());
    if (rest == QLatin1String("/health")) {
        if (request.method != "GET")
            return HttpReply::error(
                405, QStringLiteral("METHOD_NOT_ALLOWED"), QStringLiteral("Use GET."));
        return HttpReply::json(200, Json { { "service", "kestrolan" }, { "version", "sim" } });
    }
    return m_deviceApi->handle(request, rest);
}

} // namespace kestrolan::sim
