/*
 * Decides which server address the app uses and checks that an address is this service. load takes
 * the saved preference, else the normalised address from the installed file, else the build-time
 * default, and records which one it used; save and reset write or remove the preference. normalize
 * and label share hostPortPath, so the stored and shown forms agree. verify asks the address's
 * /health endpoint with a client of its own under a time limit, and throws ServerCheckException on
 * failure.
 */
#include "server/server_config.h"

#include "api/http_body.h"
#include "platform/preferences.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace kestrolan {

namespace {

const QString serverUrlKey = QStringLiteral("server_url");

QString problemName(ServerProblem problem)
{
    switch (problem) {
    case ServerProblem::invalid:
        return QStringLiteral("invalid");
    case ServerProblem::unreachable:
        return QStringLiteral("unreachable");
    // notKestrolan falls through to the return after the switch, which also covers any value
    // outside the enum.
    case ServerProblem::notKestrolan:
        break;
    }
    return QStringLiteral("notKestrolan");
}

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// Host, explicit non-default port and path: the part shared by the stored and shown forms.
QString hostPortPath(const QUrl& url, const QString& path)
{
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    QString result
        = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    if (url.port() != -1 && url.port() != defaultPort(url.scheme()))
        result += QLatin1Char(':') + QString::number(url.port());
    return result + path;
}

bool isKestrolan(QNetworkReply& reply)
{
    // Any status other than 200, redirects included, fails the check.
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    try {
        const auto value = parseBody(decodeBody(reply.readAll(), reply.rawHeader("content-type")));
        if (!value || !value->is_object())
            return false;
        const auto service = value->find("service");
        // The parsed body must be an object whose service field is the string kestrolan.
        return service != value->end() && service->is_string()
            && service->get_ref<const std::string&>() == "kestrolan";
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace

ServerCheckException::ServerCheckException(ServerProblem problem)
    : Error(QStringLiteral("ServerCheckException(ServerProblem.") + problemName(problem)
        + QLatin1Char(')'))
    , problem(problem)
{
}

QString defaultServerUrl()
{
    return QStringLiteral(KESTROLAN_DEFAULT_SERVER_URL);
}

ServerConfig::ServerConfig(Preferences& preferences, QString installDirectory)
    : m_preferences(preferences)
    , m_installDirectory(std::move(installDirectory))
    , m_current(defaultServerUrl())
{
}

QString ServerConfig::load()
{
    const std::optional<QString> saved = m_preferences.text(serverUrlKey);
    // An empty saved text counts as none and falls back to the installed file.
    if (saved && !saved->isEmpty()) {
        m_current = *saved;
        m_source = Source::saved;
    } else {
        // An installed address that fails normalisation is passed over for the built-in default.
        const auto installed
            = normalize(readInstalledServer(m_installDirectory).value_or(QString()));
        m_current = installed.value_or(defaultServerUrl());
        m_source = installed ? Source::installed : Source::builtIn;
    }
    return m_current;
}

void ServerConfig::save(const QString& address)
{
    m_preferences.setText(serverUrlKey, address);
    m_current = address;
    m_source = Source::saved;
}

QString ServerConfig::reset()
{
    m_preferences.remove(serverUrlKey);
    return load();
}

std::optional<QString> ServerConfig::normalize(const QString& input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    if (url.host().isEmpty() || url.port() == 0 || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty())
        return std::nullopt;
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return scheme + QLatin1String("://") + hostPortPath(url, path);
}

QString ServerConfig::label(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return hostPortPath(url, url.path(QUrl::FullyEncoded));
}

QCoro::Task<> ServerConfig::verify(QString address, std::chrono::milliseconds limit)
{
    const QUrl url(address + QLatin1String("/health"), QUrl::StrictMode);
    // A malformed address is reported as unreachable, since verify has no invalid outcome.
    if (!url.isValid() || url.host().isEmpty())
        throw ServerCheckException(ServerProblem::unreachable);

    // A client of its own: the check must not disturb, or be disturbed by, the API's connections.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("accept", "application/json");
    // A redirect is no Kestrolan server at this address: following it would let an http
    // address that redirects to https pass the check and be stored as http.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = network.get(request);
    // The guard deletes the reply on every exit, throws included; through the QPointer it does
    // nothing if the reply is already gone.
    const auto release = qScopeGuard([&reply]() { delete reply.data(); });

    bool timedOut = false;
    QTimer wholeReply;
    wholeReply.setSingleShot(true);
    // The slot is tied to the reply, so it goes when the reply does; abort makes the reply finish,
    // which ends the wait below.
    QObject::connect(&wholeReply, &QTimer::timeout, reply, [&timedOut, reply]() {
        timedOut = true;
        reply->abort();
    });
    wholeReply.start(limit);
    co_await qCoro(reply.data()).waitForFinished();

    // A vanished reply, a timeout or a reply that is not HTTP count as unreachable; only a real
    // HTTP answer is judged by its content.
    if (!reply || timedOut || !isHttpReply(*reply))
        throw ServerCheckException(ServerProblem::unreachable);
    if (!isKestrolan(*reply))
        throw ServerCheckException(ServerProblem::notKestrolan);
}

} // namespace kestrolan
