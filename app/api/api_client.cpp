#include "api/api_client.h"

#include "api/http_body.h"
#include "api/json_fields.h"
#include "errors/errors.h"
#include "platform/log.h"
#include "platform/wake.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace kestrolan {

namespace {

// A path piece from outside must never change which endpoint a request reaches, so each
// one is sent as a single encoded segment. Plain ids come out unchanged.
QString segment(const QString& piece)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(piece));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString textOf(const nlohmann::json& value)
{
    return value.is_string() ? json::text(value) : QString::fromStdString(value.dump());
}

ApiException apiException(int status, const std::optional<nlohmann::json>& value)
{
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& object = value && value->is_object() ? *value : empty;
    const auto code = object.find("code");
    const auto message = object.find("message");
    const bool hasCode = code != object.end() && !code->is_null();
    const bool hasMessage = message != object.end() && !message->is_null();
    return ApiException(status,
        hasCode ? textOf(*code) : QStringLiteral("HTTP_") + QString::number(status),
        hasMessage ? textOf(*message) : QString());
}

const nlohmann::json& replyObject(const std::optional<nlohmann::json>& value)
{
    if (!value || !value->is_object())
        throw RecordError(QStringLiteral("The reply is not an object"));
    return *value;
}

QUrl requestUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw FormatError(QStringLiteral("Not a valid address: ") + address);
    return url;
}

QNetworkRequest deviceRequest(
    const QUrl& url, const QByteArray& accept, const std::optional<QString>& token)
{
    QNetworkRequest request(url);
    request.setRawHeader("content-type", "application/json");
    request.setRawHeader("accept", accept);
    if (token)
        request.setRawHeader("authorization", "Bearer " + token->toUtf8());
    // The token, and for pairing the facility code and password, never leave their origin: a
    // redirect to another scheme, host or port fails the request instead of following it.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    return request;
}

// The head limit covers connecting, sending and the server's time to answer. A large body may
// then take as long as it keeps arriving; one that stops arriving is cut, so that a connection
// stalled half-way cannot hold up everything that waits for the request. A broken proxy that
// sends without end must not exhaust the terminal's memory either.
class ReplyLimits {
public:
    ReplyLimits(QNetworkReply* reply, std::chrono::milliseconds headLimit,
        std::chrono::milliseconds bodyIdleLimit, qint64 largestBody)
        : m_largestBody(largestBody)
    {
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, reply, [this, reply]() {
            m_timedOut = true;
            reply->abort();
        });
        const auto arrived = [this, bodyIdleLimit] { m_limit.start(bodyIdleLimit); };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_limit, arrived);
        QObject::connect(reply, &QNetworkReply::readyRead, &m_limit, arrived);
        m_limit.start(headLimit);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
            [this, reply, largestBody](qint64 received, qint64 total) {
                if (received > largestBody || total > largestBody) {
                    m_tooLarge = true;
                    reply->abort();
                }
            });
    }
    ReplyLimits(const ReplyLimits&) = delete;
    ReplyLimits& operator=(const ReplyLimits&) = delete;

    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }
    qint64 largestBody() const { return m_largestBody; }

private:
    QTimer m_limit;
    qint64 m_largestBody;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

// The body of a finished reply of any status; fails when no complete reply came.
QByteArray completeBody(QNetworkReply& reply, const ReplyLimits& limits)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (limits.timedOut())
        throw TimeoutError(status.isValid() ? QStringLiteral("The reply stopped arriving")
                                            : QStringLiteral("No reply from the server in time"));
    if (limits.tooLarge())
        throw FormatError(
            QStringLiteral("The reply is larger than %1 bytes").arg(limits.largestBody()));
    if (reply.error() == QNetworkReply::InsecureRedirectError
        || reply.error() == QNetworkReply::TooManyRedirectsError)
        throw FormatError(QStringLiteral("The reply redirects elsewhere: ") + reply.errorString());
    if (!isHttpReply(reply))
        throw ConnectionError(reply.errorString());
    QByteArray body = reply.readAll();
    // Half a reply must not pass for the whole one: it is lost on the way like any reply whose
    // connection broke, so that a call the server made is asked for again, not reported failed.
    if (isCutShort(reply, body.size()))
        throw ConnectionError(QStringLiteral("The reply was cut off before its end"));
    return body;
}

} // namespace

ApiClient::ApiClient(QObject* parent)
    : QObject(parent)
    , m_baseUrl(QStringLiteral(KESTROLAN_DEFAULT_SERVER_URL))
    // A child, so that the replies still in flight can be found below the client.
    , m_network(std::make_unique<QNetworkAccessManager>(this))
{
}

ApiClient::~ApiClient() = default;

QCoro::Task<ApiClient::Reply> ApiClient::exchange(
    QByteArray method, QString address, QByteArray accept, QByteArray payload)
{
    const QUrl url = requestUrl(address);
    // The token this request carries: a refusal of it must not be taken for a refusal of a
    // token that replaced it while the request ran.
    const std::optional<QString> token = m_token;
    QPointer<QNetworkReply> reply
        = m_network->sendCustomRequest(deviceRequest(url, accept, token), method, payload);
    const ReplyLimits limits(reply, m_headTimeout, m_bodyIdleTimeout, m_largestBody);

    // Woken also when the reply is destroyed with this client, so that no request is left
    // waiting for ever.
    Wake done;
    done.on(reply.data(), &QNetworkReply::finished);
    done.on(reply.data(), &QObject::destroyed);
    if (!reply->isFinished())
        co_await done.wait();
    if (!reply)
        throw ConnectionError(QStringLiteral("The request was dropped"));
    const auto release = qScopeGuard([&reply]() { reply->deleteLater(); });

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qCDebug(lcApi) << method << url.path() << "answered" << status << reply->error();
    QByteArray body;
    try {
        body = completeBody(*reply, limits);
    } catch (...) {
        Q_EMIT unanswered();
        throw;
    }
    Q_EMIT answered();
    if (status == 401 && token)
        Q_EMIT unauthorized(*token);
    co_return Reply { status, std::move(body), reply->rawHeader("content-type") };
}

QCoro::Task<std::optional<nlohmann::json>> ApiClient::send(
    QByteArray method, QString path, std::optional<nlohmann::ordered_json> body)
{
    const QByteArray payload = body ? QByteArray::fromStdString(body->dump()) : QByteArray();
    const Reply reply = co_await exchange(
        std::move(method), m_baseUrl + path, QByteArrayLiteral("application/json"), payload);
    std::optional<nlohmann::json> value = parseBody(decodeBody(reply.body, reply.contentType));
    if (reply.status >= 400)
        throw apiException(reply.status, value);
    co_return value;
}

QCoro::Task<DeviceMe> ApiClient::me()
{
    const auto value = co_await send("GET", QStringLiteral("/v1/device/me"), std::nullopt);
    co_return DeviceMe::fromJson(replyObject(value));
}

QCoro::Task<std::vector<Call>> ApiClient::activeCalls()
{
    const auto value
        = co_await send("GET", QStringLiteral("/v1/device/calls/active"), std::nullopt);
    if (!value || !value->is_array())
        throw RecordError(QStringLiteral("The reply is not a list"));
    std::vector<Call> calls = json::objects(*value, "calls", Call::fromJson);
    Q_EMIT listRead();
    co_return calls;
}

QCoro::Task<Call> ApiClient::createCall(
    QString callTypeId, QString clientRequestId, std::optional<QString> targetLocationId)
{
    nlohmann::ordered_json body;
    body["callTypeId"] = utf8(callTypeId);
    body["clientRequestId"] = utf8(clientRequestId);
    if (targetLocationId)
        body["targetLocationId"] = utf8(*targetLocationId);
    const auto value = co_await send("POST", QStringLiteral("/v1/device/calls"), body);
    co_return Call::fromJson(replyObject(value));
}

QCoro::Task<Call> ApiClient::act(QString callId, QString action)
{
    const QString path = QStringLiteral("/v1/device/calls/") + segment(callId) + QLatin1Char('/')
        + segment(action);
    const auto value = co_await send("POST", path, std::nullopt);
    co_return Call::fromJson(replyObject(value));
}

QCoro::Task<Call> ApiClient::stationAction(QString callId, bool finish)
{
    const QString path = QStringLiteral("/v1/device/calls/") + segment(callId)
        + (finish ? QStringLiteral("/station/finish") : QStringLiteral("/station/dismiss"));
    const auto value = co_await send("POST", path, std::nullopt);
    co_return Call::fromJson(replyObject(value));
}

QCoro::Task<Operator> ApiClient::operatorLogin(
    std::optional<QString> cardNo, std::optional<QString> employeeNo, std::optional<QString> pin)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (cardNo)
        body["cardNo"] = utf8(*cardNo);
    if (employeeNo)
        body["employeeNo"] = utf8(*employeeNo);
    if (pin && !pin->isEmpty())
        body["pin"] = utf8(*pin);
    const auto value = co_await send("POST", QStringLiteral("/v1/device/operator/login"), body);
    co_return Operator::fromJson(replyObject(value));
}

QCoro::Task<> ApiClient::operatorLogout()
{
    co_await send("POST", QStringLiteral("/v1/device/operator/logout"), std::nullopt);
}

QCoro::Task<SetupOptions> ApiClient::connectOptions(QString code, QString password)
{
    nlohmann::ordered_json body;
    body["code"] = utf8(code);
    body["password"] = utf8(password);
    const auto value = co_await send("POST", QStringLiteral("/v1/device/connect/options"), body);
    co_return SetupOptions::fromJson(replyObject(value));
}

QCoro::Task<QString> ApiClient::connect(
    Assignment assignment, QString code, QString name, QString password, QString platform)
{
    nlohmann::ordered_json body;
    body["code"] = utf8(code);
    body["password"] = utf8(password);
    body["assignment"] = assignment.toJson();
    body["platform"] = utf8(platform);
    body["name"] = utf8(name);
    const auto value = co_await send("POST", QStringLiteral("/v1/device/connect"), body);
    co_return json::requiredText(replyObject(value), "deviceToken");
}

QCoro::Task<SetupOptions> ApiClient::settings(QString password)
{
    nlohmann::ordered_json body;
    body["password"] = utf8(password);
    const auto value = co_await send("POST", QStringLiteral("/v1/device/settings"), body);
    co_return SetupOptions::fromJson(replyObject(value));
}

QCoro::Task<> ApiClient::updateAssignment(Assignment assignment, QString name, QString password)
{
    nlohmann::ordered_json body;
    body["password"] = utf8(password);
    body["assignment"] = assignment.toJson();
    if (!name.isEmpty())
        body["name"] = utf8(name);
    co_await send("PUT", QStringLiteral("/v1/device/assignment"), body);
}

QCoro::Task<> ApiClient::disconnect()
{
    co_await send("DELETE", QStringLiteral("/v1/device"), std::nullopt);
}

QCoro::Task<BoardData> ApiClient::board()
{
    const auto value = co_await send("GET", QStringLiteral("/v1/device/board"), std::nullopt);
    BoardData snapshot = BoardData::fromJson(replyObject(value));
    Q_EMIT listRead();
    co_return snapshot;
}

QCoro::Task<QByteArray> ApiClient::boardImage(QString version)
{
    const Reply reply
        = co_await exchange("GET", boardImageUrl(version), QByteArrayLiteral("image/*"), {});
    if (reply.status >= 400)
        throw apiException(reply.status, std::nullopt);
    co_return reply.body;
}

QString ApiClient::boardImageUrl(const QString& version) const
{
    return m_baseUrl + QStringLiteral("/v1/device/board/image?v=") + segment(version);
}

} // namespace kestrolan
