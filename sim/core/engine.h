#pragma once

#include "core/api_error.h"
#include "core/attempt_limiter.h"
#include "core/facility.h"
#include "core/model.h"
#include "core/records.h"
#include "core/route_network.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace kestrolan::sim {

// The call server's state and rules: paired devices and their tokens, operator sign-ins,
// calls and their lifecycle. Every refusal is an ApiError; every change tells the devices
// concerned through `delivered`.
class Engine : public QObject {
    Q_OBJECT
public:
    Engine(Facility facility, SimClock& clock, QObject* parent = nullptr);

    const Facility& facility() const { return m_facility; }
    QString devicePassword() const { return m_devicePassword; }
    void setDevicePassword(const QString& password) { m_devicePassword = password; }

    // Pairing; `peer` keys the limit on wrong codes and passwords.
    Json connectOptions(const QString& peer, const nlohmann::json& body);
    Json connect(const QString& peer, const nlohmann::json& body);

    // The device id for an `authorization` header value; 401 otherwise.
    QString authenticate(const QByteArray& authorization) const;
    std::optional<QString> deviceForToken(const QString& token) const;

    Json me(const QString& deviceId);
    Json activeCalls(const QString& deviceId);
    // The reply status (201 for a new call, 200 for a repeated request id) and the call.
    std::pair<int, Json> createCall(const QString& deviceId, const nlohmann::json& body);
    Json act(const QString& deviceId, const QString& callId, const QString& action);
    Json stationAction(const QString& deviceId, const QString& callId, bool finish);
    Json operatorLogin(const QString& deviceId, const nlohmann::json& body);
    void operatorLogout(const QString& deviceId);
    Json settings(const QString& deviceId, const nlohmann::json& body);
    void updateAssignment(const QString& deviceId, const nlohmann::json& body);
    void disconnect(const QString& deviceId);
    Json board(const QString& deviceId);

    // A forklift's own step without a device, for the demo driver.
    Json forkliftAct(const QString& forkliftId, const QString& callId, const QString& action,
        const std::optional<QString>& operatorId = std::nullopt);
    std::optional<Call> callHeldBy(const QString& forkliftId) const;
    QList<Call> pendingCalls() const;

    // Administrator side, for the control API.
    void reset();
    Json raiseCall(const nlohmann::json& body);
    void removeDevice(const QString& deviceId);
    // A device paired with an earlier run of the server, as a real server keeps its devices
    // across a restart: `deviceId`, `token`, `name` and `assignment` as the device had them.
    Json adoptDevice(const nlohmann::json& body);
    void signOutOperator(const QString& deviceId);
    void announceSync(const QStringList& deviceIds);
    QStringList deviceIds() const { return m_devices.keys(); }
    Json snapshot() const;

Q_SIGNALS:
    void delivered(const QStringList& deviceIds, const QString& event, const QByteArray& payload);
    void deviceRemoved(const QString& deviceId);

private:
    Device& device(const QString& deviceId);
    Call& call(const QString& callId);
    const Operator* signedInOperator(Device& device);
    void requireOperator(Device& device);
    void requirePassword(const Device& device, const nlohmann::json& body);
    void requireKind(const Device& device, DeviceKind kind);
    std::pair<DeviceKind, QString> readAssignment(const nlohmann::json& body, const QString& self);
    bool operatorRequired(const Device& device) const;
    Call& addCall(Call call);
    void seed();

    // Routing of realtime events.
    QSet<QString> devicesAt(const std::optional<QString>& locationId) const;
    QSet<QString> devicesOfForklift(const std::optional<QString>& forkliftId) const;
    QSet<QString> devicesOfKind(DeviceKind kind) const;
    QSet<QString> concerned(const Call& call) const;
    void send(const QSet<QString>& deviceIds, const QString& event, const Call& call);
    void offer(const Call& call);
    int priorityOf(const Call& call) const;
    QList<Call> sorted(QList<Call> calls) const;
    const std::optional<QList<QPointF>>& route(const Location& from, const Location& to);

    Facility m_facility;
    SimClock& m_clock;
    RouteNetwork m_routes;
    Json m_planShapes;                                          // as sent, converted once
    QHash<QString, std::optional<QList<QPointF>>> m_routeCache; // by "from\nto" location ids
    QString m_devicePassword;
    QHash<QString, Device> m_devices;
    QHash<QByteArray, QString> m_tokens;
    QList<Call> m_calls;
    QHash<QString, int> m_callIndex;
    QHash<QString, QString> m_requestIds; // device id + request id -> call id
    QList<std::pair<Micros, qint64>> m_acceptSeconds;
    AttemptLimiter m_pairingAttempts;
    AttemptLimiter m_passwordAttempts;
    AttemptLimiter m_operatorAttempts;
};

// Long random texts for tokens and ids, from the system's secure source.
QByteArray randomToken(int bytes);

} // namespace kestrolan::sim
