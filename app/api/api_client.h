#pragma once

#include "api/board_data.h"
#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace kestrolan {

//! The one client of the device API. Every operation frames its request the same way, fails
//! with `ApiException` for replies of status 400 and above, and reads the reply into a record.
//! `baseUrl` and `token` are read when a request starts. The operations are virtual so that
//! tests can stand in for the server.
class ApiClient : public QObject {
    Q_OBJECT
public:
    explicit ApiClient(QObject* parent = nullptr);
    ~ApiClient() override;

    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    std::optional<QString> token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }

    //! How long a request may wait for the reply's status and headers.
    void setHeadTimeout(std::chrono::milliseconds limit) { m_headTimeout = limit; }
    //! How long the body of a reply may go without receiving data before it is cut.
    void setBodyIdleTimeout(std::chrono::milliseconds limit) { m_bodyIdleTimeout = limit; }
    //! The largest reply body accepted; a larger one fails the request with `FormatError`.
    void setLargestBody(qint64 bytes) { m_largestBody = bytes; }

    virtual QCoro::Task<DeviceMe> me();
    virtual QCoro::Task<std::vector<Call>> activeCalls();
    virtual QCoro::Task<Call> createCall(
        QString callTypeId, QString clientRequestId, std::optional<QString> targetLocationId);
    virtual QCoro::Task<Call> act(QString callId, QString action);
    virtual QCoro::Task<Call> stationAction(QString callId, bool finish);
    virtual QCoro::Task<Operator> operatorLogin(std::optional<QString> cardNo,
        std::optional<QString> employeeNo, std::optional<QString> pin);
    virtual QCoro::Task<> operatorLogout();
    virtual QCoro::Task<SetupOptions> connectOptions(QString code, QString password);
    //! Pairs the device; yields the device token.
    virtual QCoro::Task<QString> connect(
        Assignment assignment, QString code, QString name, QString password, QString platform);
    virtual QCoro::Task<SetupOptions> settings(QString password);
    virtual QCoro::Task<> updateAssignment(Assignment assignment, QString name, QString password);
    virtual QCoro::Task<> disconnect();
    //! The board snapshot of the whole facility.
    virtual QCoro::Task<BoardData> board();
    //! The address of the plan's background image in `version`. It carries no credential: the
    //! image is fetched with the same `authorization` header as every request. The version is
    //! percent-encoded, so that no version can end the query or add to it.
    QString boardImageUrl(const QString& version) const;
    //! The bytes of the plan's background image in `version`, undecoded.
    virtual QCoro::Task<QByteArray> boardImage(QString version);

    // QObject's own connect and disconnect stay reachable next to the operations above.
    using QObject::connect;
    using QObject::disconnect;

Q_SIGNALS:
    //! A request carrying `token` was answered with status 401, before its operation fails.
    void unauthorized(const QString& token);
    //! A complete reply of any status came: the server is within reach.
    void answered();
    //! A request ended without a complete reply: lost on the way, too slow, cut short.
    void unanswered();
    //! The active calls or the board snapshot were read from a reply.
    void listRead();

protected:
    struct Reply {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
    };
    //! Sends one request to `address` and yields the reply of any status; fails only when no
    //! complete reply came. A 401 to a request with a token is announced here.
    QCoro::Task<Reply> exchange(
        QByteArray method, QString address, QByteArray accept, QByteArray payload);
    //! Sends one request and yields the parsed reply body (nothing for an empty body).
    QCoro::Task<std::optional<nlohmann::json>> send(
        QByteArray method, QString path, std::optional<nlohmann::ordered_json> body);

private:
    QString m_baseUrl;
    std::optional<QString> m_token;
    std::chrono::milliseconds m_headTimeout { std::chrono::seconds(15) };
    std::chrono::milliseconds m_bodyIdleTimeout { std::chrono::seconds(15) };
    // Far above the largest plant's board snapshot, far below what would hurt a tablet.
    qint64 m_largestBody = 32 * 1024 * 1024;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace kestrolan
