/*
 * Starts one simulator per fixture and drives it over HTTP from the test thread. The constructor
 * must run first, since send and control build URLs from the started server's address. Both then
 * go through request, which blocks until the reply finishes and returns the status and the JSON
 * body. pair posts the fixture's facility code and password, and the token it returns serves as a
 * bearer token for device routes such as deviceId.
 */
#include "support/sim_fixture.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTest>

namespace kestrolan::sim::test {

QString Reply::code() const
{
    // Yields an empty string unless the body is an object with a string code, so empty or
    // unparsable bodies are handled.
    if (body.is_object() && body.contains("code") && body["code"].is_string())
        return QString::fromStdString(body["code"].get<std::string>());
    return {};
}

SimFixture::SimFixture(RealtimeOptions realtime)
{
    SimOptions options;
    options.basePath = QStringLiteral("/api");
    options.facilityPath = QStringLiteral(KESTROLAN_SIM_FACILITIES "/demo.json");
    options.clockStart = parseTimestamp(QStringLiteral("2025-03-04T09:00:00Z"));
    options.clockFrozen = true;
    options.realtime = realtime;
    // pair sends this same constant, so device connects in tests match it.
    options.devicePassword = QString::fromLatin1(password);
    m_server = std::make_unique<SimServer>(options);
    m_server->start();
}

Reply SimFixture::request(
    const QByteArray& method, const QUrl& url, const nlohmann::json& body, const QString& token)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // An empty token sends no authorization header, for routes that need none.
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toLatin1());
    // A null body sends an empty payload rather than the text null.
    const QByteArray payload
        = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A nested loop makes the call synchronous while Qt still processes the network traffic.
    loop.exec();
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray raw = reply->readAll();
    // Parsing without exceptions turns malformed text into a discarded value instead of throwing;
    // an empty body stays null.
    out.body = raw.isEmpty() ? nlohmann::json()
                             : nlohmann::json::parse(raw.toStdString(), nullptr, false);
    reply->deleteLater();
    return out;
}

Reply SimFixture::send(
    const QByteArray& method, const QString& path, const nlohmann::json& body, const QString& token)
{
    QUrl url = m_server->address();
    // Appends to the address's own path: if that is /api, then /v1/device/me becomes
    // /api/v1/device/me.
    url.setPath(url.path() + path);
    return request(method, url, body, token);
}

Reply SimFixture::control(const QByteArray& method, const QString& path, const nlohmann::json& body)
{
    QUrl url = m_server->address();
    // Replaces the path rather than appending, so control routes sit under /sim whatever the base
    // path.
    url.setPath(QStringLiteral("/sim") + path);
    return request(method, url, body, {});
}

QString SimFixture::pair(const QString& kind, const QString& id)
{
    nlohmann::json assignment { { "kind", kind.toStdString() } };
    // Only location and forklift carry an id; any other kind, such as board, sends the kind alone.
    if (kind == QLatin1String("location"))
        assignment["locationId"] = id.toStdString();
    else if (kind == QLatin1String("forklift"))
        assignment["forkliftId"] = id.toStdString();
    const Reply reply = send("POST", QStringLiteral("/v1/device/connect"),
        { { "code", facilityCode }, { "password", password }, { "assignment", assignment },
            { "platform", "windows" }, { "name", "Test device" } });
    // Any status but 201 aborts the test process, so the token read below can assume success.
    if (reply.status != 201)
        qFatal("pairing failed with status %d", reply.status);
    return QString::fromStdString(reply.body["deviceToken"].get<std::string>());
}

QString SimFixture::deviceId(const QString& token)
{
    return QString::fromStdString(send("GET", QStringLiteral("/v1/device/me"), nullptr, token)
                                      .body["deviceId"]
                                      .get<std::string>());
}

} // namespace kestrolan::sim::test
