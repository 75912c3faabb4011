#pragma once

#include "api/api_client.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace kestrolan::test {

// Stands in for the server in screen and navigator tests. It records every request, answers
// with what the test put in its reply fields, fails the next request of an operation when
// told to, and holds the replies of chosen operations until `release`. A test that needs more
// overrides the operation it cares about.
class FakeApi : public ApiClient {
    Q_OBJECT
public:
    struct Created {
        QString typeId;
        QString requestId;
        std::optional<QString> target;
    };
    struct Connect {
        Assignment assignment;
        QString code, name, password, platform;
    };
    struct Update {
        Assignment assignment;
        QString name, password;
    };
    struct Login {
        std::optional<QString> cardNo, employeeNo, pin;
    };

    // Replies. `me` answers with the first of `meReplies`, the last one again and again; with
    // none it fails as if the server were unreachable.
    std::deque<std::function<DeviceMe()>> meReplies;
    std::vector<Call> active;
    SetupOptions options;
    BoardData boardData;
    // The plan image's bytes for every version.
    QByteArray boardImageBytes;
    // What `connect` answers: the new device token.
    QString pairingToken = QStringLiteral("token-1");

    // What was asked, in order: one operation name per request.
    QStringList requests;
    std::vector<Created> created;
    QList<Connect> connects;
    QList<Update> updates;
    QList<Login> logins;
    // "callId:action" for act, "callId:finish" or "callId:dismiss" for station actions.
    QStringList actions;
    // The facility code and password of each `connectOptions`, the password of each `settings`.
    QList<QPair<QString, QString>> optionRequests;
    QStringList settingsPasswords;

    // The requests of these operations wait for `release` before they answer.
    QSet<QString> held;
    // While set, every request fails as if the server were down (after its queued failures).
    bool unreachable = false;

    ~FakeApi() override;

    int count(const QString& operation) const { return int(requests.count(operation)); }
    // The next request of `operation` fails with `failure`; several queue up in order.
    void failNext(const QString& operation, std::exception_ptr failure);
    void release() { Q_EMIT released(); }

    QCoro::Task<DeviceMe> me() override;
    QCoro::Task<std::vector<Call>> activeCalls() override;
    QCoro::Task<Call> createCall(
        QString callTypeId, QString clientRequestId, std::optional<QString> target) override;
    QCoro::Task<Call> act(QString callId, QString action) override;
    QCoro::Task<Call> stationAction(QString callId, bool finish) override;
    QCoro::Task<Operator> operatorLogin(std::optional<QString> cardNo,
        std::optional<QString> employeeNo, std::optional<QString> pin) override;
    QCoro::Task<> operatorLogout() override;
    QCoro::Task<SetupOptions> connectOptions(QString code, QString password) override;
    QCoro::Task<QString> connect(Assignment assignment, QString code, QString name,
        QString password, QString platform) override;
    QCoro::Task<SetupOptions> settings(QString password) override;
    QCoro::Task<> updateAssignment(Assignment assignment, QString name, QString password) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<BoardData> board() override;
    QCoro::Task<QByteArray> boardImage(QString version) override;

    using ApiClient::connect;
    using ApiClient::disconnect;

Q_SIGNALS:
    void released();

protected:
    // Records `operation`, waits while it is held and throws the failure queued for it.
    QCoro::Task<> answer(QString operation);
    // Throws `failure` for a request that carried `sentWith`.
    [[noreturn]] void refuse(
        const std::exception_ptr& failure, const std::optional<QString>& sentWith);

private:
    QMap<QString, std::deque<std::exception_ptr>> m_failures;
    bool m_closing = false;
};

} // namespace kestrolan::test
