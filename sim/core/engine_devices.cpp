/*
 * Manages the devices paired with a simulated facility: it checks the facility code and shared
 * device password, issues random bearer tokens, records each device's assignment, and handles
 * operator sign-in. Device records live in m_devices keyed by id, and m_tokens maps each token
 * back to an id; connect and adoptDevice insert into both maps, and removeDevice erases from both.
 * A device's kind and assigned id decide which call events concerned and send route to it, and
 * whether an operator must sign in. Secret checks go through three attempt limiters, each asked
 * locked first, then told failed or succeeded. Changes leave the engine through the delivered and
 * deviceRemoved signals.
 */
#include "core/body_fields.h"
#include "core/engine.h"

#include <QRandomGenerator>

#include <tuple>

namespace kestrolan::sim {

using namespace std::chrono_literals;

namespace {

// readAssignment refuses a new board once this many other boards exist.
constexpr int boardLimit = 3;
// QString::size counts UTF-16 code units, so the limit is applied to those units.
constexpr qsizetype maxNameLength = 80;

// This is the shared reply for any limiter that reports a lockout, used during pairing, operator
// sign-in and password checks.
ApiError tooManyRequests()
{
    return ApiError(429, QStringLiteral("TOO_MANY_REQUESTS"),
        QStringLiteral("Too many failed attempts. Try again later."));
}

// Compares without an early exit, so that the reply time tells nothing about the secret.
bool sameSecret(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // A length mismatch starts diff at 1, so a prefix never matches. For example, "abc" against
    // "abcd" finds no differing byte in three rounds and still returns false.
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    const qsizetype n = qMin(x.size(), y.size());
    // Each differing byte sets at least one bit in diff, and the loop never stops early.
    for (qsizetype i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

QString checkedName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > maxNameLength)
        throw validationFailed(QStringLiteral("The device name must have 1 to 80 characters."));
    return trimmed;
}

} // namespace

// Fills the given number of bytes from the system generator and encodes them as URL-safe base64
// without padding. For example, 9 bytes give 12 characters and 32 bytes give 43.
QByteArray randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// m_planShapes is built by dumping and re-parsing the shapes, giving a separate Json value. All
// three limiters are constructed with 5 and 10 minutes.
Engine::Engine(Facility facility, SimClock& clock, QObject* parent)
    : QObject(parent)
    , m_facility(std::move(facility))
    , m_clock(clock)
    , m_routes(m_facility.plan.shapes)
    , m_planShapes(Json::parse(m_facility.plan.shapes.dump()))
    , m_pairingAttempts(5, 10min)
    , m_passwordAttempts(5, 10min)
    , m_operatorAttempts(5, 10min)
{
    // Letters and digits that cannot be mistaken for one another when typed from a screen.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // sizeof also counts the closing NUL, so the bound is 57 rather than 58, and the NUL is never
    // picked. Each of the 10 characters is drawn uniformly from those 57.
    for (int i = 0; i < 10; ++i)
        m_devicePassword.append(
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));
    // seed runs last, after the password and every member are set.
    seed();
}

// An unknown id throws 401 instead of returning null, so callers can always work on a reference.
Device& Engine::device(const QString& deviceId)
{
    auto it = m_devices.find(deviceId);
    if (it == m_devices.end())
        throw ApiError(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Unknown device."));
    return *it;
}

// The scheme prefix is matched case-sensitively, and the rest of the header is read as the Latin-1
// token. A missing header, another scheme and an unknown token all lead to the same 401.
QString Engine::authenticate(const QByteArray& authorization) const
{
    static const QByteArray scheme = "Bearer ";
    if (authorization.startsWith(scheme)) {
        if (const auto id = deviceForToken(QString::fromLatin1(authorization.mid(scheme.size()))))
            return *id;
    }
    throw ApiError(401, QStringLiteral("UNAUTHORIZED"),
        QStringLiteral("The device token is missing or unknown."));
}

std::optional<QString> Engine::deviceForToken(const QString& token) const
{
    const auto it = m_tokens.find(token.toLatin1());
    // An empty token is refused even if it were stored as a key.
    if (token.isEmpty() || it == m_tokens.end())
        return std::nullopt;
    return *it;
}

// Required fields are read first, so a malformed body fails validation without counting as an
// attempt. The lockout is checked before any comparison. Both secrets are compared before
// branching, and one shared error hides which of them was wrong. Facility codes are compared after
// normalizing, so "ab-12 cd34" matches "AB12CD34".
Json Engine::connectOptions(const QString& peer, const nlohmann::json& body)
{
    requireObject(body);
    const QString code = requiredField(body, "code");
    const QString password = requiredField(body, "password");
    if (m_pairingAttempts.locked(peer, m_clock.now()))
        throw tooManyRequests();
    const bool codeRight = normalizeFacilityCode(code) == normalizeFacilityCode(m_facility.code);
    if (!(sameSecret(password, m_devicePassword) && codeRight)) {
        m_pairingAttempts.failed(peer, m_clock.now());
        throw ApiError(403, QStringLiteral("CONNECT_INVALID"),
            QStringLiteral("Facility code or device password is wrong."));
    }
    m_pairingAttempts.succeeded(peer);
    // No device is passed, so the setup options carry no device-specific part.
    return setupOptionsJson(m_facility, nullptr);
}

// The self id is left out of the board count, so a board that keeps its board assignment does not
// count against itself. With three boards present, a new device asking to be a board fails, but
// updating one of the three succeeds. A board gets an empty assigned id.
std::pair<DeviceKind, QString> Engine::readAssignment(
    const nlohmann::json& body, const QString& self)
{
    const auto it = body.find("assignment");
    if (it == body.end() || !it->is_object())
        throw validationFailed(QStringLiteral("assignment must be an object."));
    const QString kind = requiredField(*it, "kind");
    if (kind == QLatin1String("board")) {
        int boards = 0;
        for (const Device& d : std::as_const(m_devices))
            boards += (d.kind == DeviceKind::board && d.id != self) ? 1 : 0;
        if (boards >= boardLimit)
            throw ApiError(409, QStringLiteral("BOARD_LIMIT_REACHED"),
                QStringLiteral("This facility already has 3 boards."));
        return { DeviceKind::board, QString() };
    }
    if (kind == QLatin1String("location")) {
        const QString id = requiredField(*it, "locationId");
        if (!m_facility.location(id))
            throw ApiError(
                422, QStringLiteral("TARGET_INVALID"), QStringLiteral("No such location."));
        return { DeviceKind::location, id };
    }
    if (kind == QLatin1String("forklift")) {
        const QString id = requiredField(*it, "forkliftId");
        if (!m_facility.forklift(id))
            throw ApiError(
                422, QStringLiteral("TARGET_INVALID"), QStringLiteral("No such forklift."));
        return { DeviceKind::forklift, id };
    }
    throw validationFailed(QStringLiteral("assignment.kind must be location, forklift or board."));
}

// The full pairing check runs first and its result is discarded, so a wrong code or password fails
// before anything is created. An empty self id is passed because the new device is not yet stored.
Json Engine::connect(const QString& peer, const nlohmann::json& body)
{
    connectOptions(peer, body);
    const QString name = checkedName(requiredField(body, "name"));
    const QString platform = requiredField(body, "platform");
    const auto [kind, assignedId] = readAssignment(body, QString());

    Device d;
    // The id is "dev_" followed by 12 random characters, and the token has 43 characters.
    d.id = QStringLiteral("dev_") + QString::fromLatin1(randomToken(9));
    d.token = randomToken(32);
    d.kind = kind;
    d.assignedId = assignedId;
    d.name = name;
    d.platform = platform;
    // Both maps are filled together so that authenticate and device always agree.
    m_tokens.insert(d.token, d.id);
    m_devices.insert(d.id, d);
    Json out;
    out["deviceToken"] = d.token.toStdString();
    out["deviceId"] = str(d.id);
    return out;
}

// Registers a device with an id and token chosen by the caller, without a code or password check.
// The platform defaults to "linux". An empty token, a known id or a known token is refused before
// the assignment is read.
Json Engine::adoptDevice(const nlohmann::json& body)
{
    requireObject(body);
    Device d;
    d.id = requiredField(body, "deviceId");
    d.token = requiredField(body, "token").toLatin1();
    d.name = checkedName(requiredField(body, "name"));
    d.platform = optionalField(body, "platform").value_or(QStringLiteral("linux"));
    if (d.token.isEmpty() || m_devices.contains(d.id) || m_tokens.contains(d.token))
        throw validationFailed(QStringLiteral("The device or its token is known already."));
    std::tie(d.kind, d.assignedId) = readAssignment(body, d.id);
    m_tokens.insert(d.token, d.id);
    m_devices.insert(d.id, d);
    return Json { { "deviceId", str(d.id) } };
}

// The answer comes from the operatorRequired flag of the assigned forklift or location. Boards,
// and targets that cannot be found, need no operator.
bool Engine::operatorRequired(const Device& d) const
{
    if (d.kind == DeviceKind::forklift) {
        const Forklift* forklift = m_facility.forklift(d.assignedId);
        return forklift && forklift->operatorRequired;
    }
    if (d.kind == DeviceKind::location) {
        const Location* location = m_facility.location(d.assignedId);
        return location && location->operatorRequired;
    }
    return false;
}

// This is non-const because it clears a sign-in whose operator cannot be found or whose session
// has run out. The session ends once the elapsed time reaches operatorSessionMinutes. With 600
// minutes, a sign-in at 08:00 lapses at exactly 18:00.
const Operator* Engine::signedInOperator(Device& d)
{
    if (!d.operatorId)
        return nullptr;
    const auto lapse = std::chrono::minutes(m_facility.operatorSessionMinutes);
    const Operator* op = nullptr;
    for (const Operator& candidate : m_facility.operators) {
        if (candidate.id == *d.operatorId)
            op = &candidate;
    }
    if (!op || m_clock.now() - d.operatorSince >= lapse) {
        d.operatorId.reset();
        return nullptr;
    }
    return op;
}

// Devices that need no operator always pass. Otherwise a missing or expired sign-in throws 403.
void Engine::requireOperator(Device& d)
{
    if (operatorRequired(d) && !signedInOperator(d))
        throw ApiError(403, QStringLiteral("OPERATOR_REQUIRED"),
            QStringLiteral("An operator must sign in on this device."));
}

void Engine::requireKind(const Device& d, DeviceKind kind)
{
    if (d.kind != kind)
        throw ApiError(403, QStringLiteral("FORBIDDEN"),
            QStringLiteral("Only a ") + wireText(kind) + QStringLiteral(" device may do this."));
}

// Call types are listed only for location devices. A location whose callTypeIds is absent offers
// every call type. Reading the operator may clear an expired sign-in as a side effect.
Json Engine::me(const QString& deviceId)
{
    Device& d = device(deviceId);
    Json out;
    out["deviceId"] = str(d.id);
    out["kind"] = str(wireText(d.kind));
    out["name"] = str(d.name);
    out["project"] = { { "name", str(m_facility.name) } };
    const Location* location
        = d.kind == DeviceKind::location ? m_facility.location(d.assignedId) : nullptr;
    const Forklift* forklift
        = d.kind == DeviceKind::forklift ? m_facility.forklift(d.assignedId) : nullptr;
    out["location"] = location
        ? Json { { "id", str(location->id) }, { "name", str(location->name) } }
        : Json(nullptr);
    out["forklift"] = forklift
        ? Json { { "id", str(forklift->id) }, { "name", str(forklift->name) } }
        : Json(nullptr);
    Json types = Json::array();
    if (location) {
        for (const CallType& type : m_facility.callTypes) {
            if (!location->callTypeIds || location->callTypeIds->contains(type.id))
                types.push_back(callTypeJson(m_facility, type, location->id));
        }
    }
    out["callTypes"] = types;
    const Operator* op = signedInOperator(d);
    out["operator"] = op ? operatorJson(*op) : Json(nullptr);
    out["operatorRequired"] = operatorRequired(d);
    return out;
}

// Exactly one of cardNo and employeeNo must be sent. Boards never accept an operator, location
// devices accept one only when an operator is required, and forklift devices always may. Lockout
// is counted per device id.
Json Engine::operatorLogin(const QString& deviceId, const nlohmann::json& body)
{
    Device& d = device(deviceId);
    requireObject(body);
    const auto cardNo = optionalField(body, "cardNo");
    const auto employeeNo = optionalField(body, "employeeNo");
    const auto pin = optionalField(body, "pin");
    if (cardNo.has_value() == employeeNo.has_value())
        throw validationFailed(QStringLiteral("Send either cardNo or employeeNo."));
    if (d.kind == DeviceKind::board || (d.kind == DeviceKind::location && !operatorRequired(d)))
        throw ApiError(403, QStringLiteral("OPERATOR_NOT_ALLOWED"),
            QStringLiteral("Operators do not sign in on this device."));
    if (m_operatorAttempts.locked(d.id, m_clock.now()))
        throw tooManyRequests();

    const Operator* match = nullptr;
    for (const Operator& op : m_facility.operators) {
        // A card match needs no pin. An employee-number match needs the pin only if the operator
        // has one. A later match in the list overwrites an earlier one.
        if (cardNo && op.cardNo && sameSecret(*op.cardNo, *cardNo))
            match = &op;
        if (employeeNo && op.employeeNo == *employeeNo
            && (!op.pin || (pin && sameSecret(*op.pin, *pin))))
            match = &op;
    }
    if (!match) {
        m_operatorAttempts.failed(d.id, m_clock.now());
        throw ApiError(403, QStringLiteral("OPERATOR_INVALID"),
            QStringLiteral("Card or employee number not recognised."));
    }
    // Success is recorded before the forklift permission check, so an operator refused for this
    // forklift does not count as a failed attempt.
    m_operatorAttempts.succeeded(d.id);
    if (d.kind == DeviceKind::forklift && match->forkliftIds
        && !match->forkliftIds->contains(d.assignedId))
        throw ApiError(403, QStringLiteral("OPERATOR_NOT_ALLOWED"),
            QStringLiteral("This operator may not drive this forklift."));

    // An operator drives one forklift at a time: a sign-in elsewhere ends the earlier one.
    QStringList signedOutElsewhere;
    for (Device& other : m_devices) {
        if (other.id != d.id && other.operatorId == match->id) {
            other.operatorId.reset();
            signedOutElsewhere.append(other.id);
        }
    }
    d.operatorId = match->id;
    d.operatorSince = m_clock.now();
    // The notice goes only to devices that lost their sign-in, and nothing is emitted when that
    // list is empty.
    announceSync(signedOutElsewhere);
    return operatorJson(*match);
}

// Unlike signOutOperator, this emits no sync event.
void Engine::operatorLogout(const QString& deviceId)
{
    device(deviceId).operatorId.reset();
}

// The lockout here is counted per device id, apart from the pairing lockout, which is counted per
// peer.
void Engine::requirePassword(const Device& d, const nlohmann::json& body)
{
    requireObject(body);
    const QString password = requiredField(body, "password");
    if (m_passwordAttempts.locked(d.id, m_clock.now()))
        throw tooManyRequests();
    if (!sameSecret(password, m_devicePassword)) {
        m_passwordAttempts.failed(d.id, m_clock.now());
        throw ApiError(403, QStringLiteral("DEVICE_PASSWORD_INVALID"),
            QStringLiteral("Wrong device password."));
    }
    m_passwordAttempts.succeeded(d.id);
}

Json Engine::settings(const QString& deviceId, const nlohmann::json& body)
{
    Device& d = device(deviceId);
    requirePassword(d, body);
    // Unlike connectOptions, this passes the device, so the options can reflect its current setup.
    return setupOptionsJson(m_facility, &d);
}

// The name and assignment are both validated before any field changes, so a rejected update leaves
// the device untouched. An absent name keeps the old one.
void Engine::updateAssignment(const QString& deviceId, const nlohmann::json& body)
{
    Device& d = device(deviceId);
    requirePassword(d, body);
    const auto name = optionalField(body, "name");
    const QString newName = name ? checkedName(*name) : d.name;
    const auto [kind, assignedId] = readAssignment(body, d.id);
    // Moving the device to another kind or target ends any operator sign-in. Keeping the same
    // assignment leaves the sign-in in place.
    if (kind != d.kind || assignedId != d.assignedId)
        d.operatorId.reset();
    d.kind = kind;
    d.assignedId = assignedId;
    d.name = newName;
}

// This goes through device(), so an unknown id throws 401, whereas removeDevice ignores unknown
// ids.
void Engine::disconnect(const QString& deviceId)
{
    removeDevice(device(deviceId).id);
}

void Engine::removeDevice(const QString& deviceId)
{
    const auto it = m_devices.find(deviceId);
    if (it == m_devices.end())
        return;
    m_tokens.remove(it->token);
    m_devices.erase(it);
    // The signal fires only after both maps have dropped the device.
    Q_EMIT deviceRemoved(deviceId);
}

void Engine::signOutOperator(const QString& deviceId)
{
    device(deviceId).operatorId.reset();
    // The affected device itself is told to sync.
    announceSync({ deviceId });
}

// The payload is always an empty JSON object.
void Engine::announceSync(const QStringList& deviceIds)
{
    if (!deviceIds.isEmpty())
        Q_EMIT delivered(deviceIds, QStringLiteral("sync.required"), QByteArrayLiteral("{}"));
}

// An absent location id yields an empty set, which lets concerned pass a call's optional fields
// straight through.
QSet<QString> Engine::devicesAt(const std::optional<QString>& locationId) const
{
    QSet<QString> out;
    for (const Device& d : m_devices) {
        if (locationId && d.kind == DeviceKind::location && d.assignedId == *locationId)
            out.insert(d.id);
    }
    return out;
}

QSet<QString> Engine::devicesOfForklift(const std::optional<QString>& forkliftId) const
{
    QSet<QString> out;
    for (const Device& d : m_devices) {
        if (forkliftId && d.kind == DeviceKind::forklift && d.assignedId == *forkliftId)
            out.insert(d.id);
    }
    return out;
}

QSet<QString> Engine::devicesOfKind(DeviceKind kind) const
{
    QSet<QString> out;
    for (const Device& d : m_devices) {
        if (d.kind == kind)
            out.insert(d.id);
    }
    return out;
}

// The result is the union of devices at the call's location, devices at its target, devices on its
// forklift, and every board. Because it is a set, a device that matches twice still appears once.
QSet<QString> Engine::concerned(const Call& c) const
{
    return devicesAt(c.locationId) | devicesAt(c.targetLocationId) | devicesOfForklift(c.forkliftId)
        | devicesOfKind(DeviceKind::board);
}

void Engine::send(const QSet<QString>& deviceIds, const QString& event, const Call& c)
{
    if (deviceIds.isEmpty())
        return;
    // The ids are sorted so receivers are listed in a fixed order.
    QStringList ids(deviceIds.begin(), deviceIds.end());
    ids.sort();
    const Json payload { { "callId", str(c.id) }, { "status", str(wireText(c.status)) } };
    Q_EMIT delivered(ids, event, QByteArray::fromStdString(payload.dump()));
}

Json Engine::snapshot() const
{
    Json devices = Json::array();
    for (const Device& d : m_devices) {
        devices.push_back({ { "id", str(d.id) }, { "kind", str(wireText(d.kind)) },
            { "assignedId", str(d.assignedId) }, { "name", str(d.name) },
            { "platform", str(d.platform) },
            { "operatorId", d.operatorId ? Json(str(*d.operatorId)) : Json(nullptr) } });
    }
    Json calls = Json::array();
    for (const Call& c : m_calls) {
        Json entry = callJson(m_facility, c);
        // forkliftId is set after callJson, so the snapshot always carries this key, as text or
        // null.
        entry["forkliftId"] = c.forkliftId ? Json(str(*c.forkliftId)) : Json(nullptr);
        calls.push_back(entry);
    }
    return { { "facilityCode", str(m_facility.code) }, { "devices", devices }, { "calls", calls } };
}

} // namespace kestrolan::sim
