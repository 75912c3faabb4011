/*
 * Holds the request log and the queue of planned faults. record() appends every non-control
 * request with a sequence number starting at 1, and log(since) returns only later entries, so a
 * test can poll incrementally. take() finds the first queued fault that matches a request, counts
 * it down and removes it at zero. Fault::fromJson validates control-API input and builds a
 * substitute reply when status, body or nonJson is given.
 */
#include "core/traffic.h"

#include "core/body_fields.h"

namespace kestrolan::sim {

namespace {

// Large enough for any reply a device must cope with, small enough not to exhaust the machine.
constexpr qint64 largestPadding = 64 * 1024 * 1024;

} // namespace

// All three filters must hold, and an empty filter matches anything. The method comparison is
// exact and case-sensitive.
bool Fault::matches(const HttpRequest& request) const
{
    const QString p = request.path();
    return (method.isEmpty() || method == request.method) && (path.isEmpty() || path == p)
        && (pathContains.isEmpty() || p.contains(pathContains));
}

Fault Fault::fromJson(const nlohmann::json& body)
{
    requireObject(body);
    Fault f;
    // Upper-cased so that "get" given by a test matches GET requests.
    f.method = optionalField(body, "method").value_or(QString()).toUpper().toLatin1();
    f.path = optionalField(body, "path").value_or(QString());
    f.pathContains = optionalField(body, "pathContains").value_or(QString());
    // Defaults: fire once, no delays, no close or cut, no padding.
    f.remaining = body.value("count", 1);
    f.headDelayMs = body.value("headDelayMs", 0);
    f.bodyDelayMs = body.value("bodyDelayMs", 0);
    f.close = body.value("close", false);
    f.cutBody = body.value("cutBody", false);
    f.padTo = body.value("padTo", qint64(0));
    // A count below 1 or a negative delay is rejected as a validation error.
    if (f.remaining < 1 || f.headDelayMs < 0 || f.bodyDelayMs < 0)
        throw validationFailed(QStringLiteral("count must be positive and delays not negative."));
    if (f.padTo < 0 || f.padTo > largestPadding)
        throw validationFailed(QStringLiteral("padTo must be 0 to 64 MB."));

    const bool nonJson = body.value("nonJson", false);
    const auto status = body.find("status");
    // A reply is built only when status, nonJson or body is present. Otherwise the fault only
    // delays, closes, cuts or pads the normal handling.
    if (status != body.end() || nonJson || body.contains("body")) {
        HttpReply reply;
        // Status defaults to 500 for nonJson and to 200 otherwise, and a non-integer status counts
        // as absent; e.g. {"body":{"a":1}} gives 200, application/json, {"a":1}.
        reply.status = status != body.end() && status->is_number_integer() ? status->get<int>()
                                                                           : (nonJson ? 500 : 200);
        const auto content = body.find("body");
        if (nonJson) {
            reply.contentType = "text/html";
            reply.body = "<html><body><h1>Bad Gateway</h1></body></html>";
        } else if (content != body.end() && content->is_string()) {
            reply.contentType = "text/plain";
            reply.body = QByteArray::fromStdString(content->get<std::string>());
        } else if (content != body.end()) {
            reply.contentType = "application/json";
            reply.body = QByteArray::fromStdString(content->dump());
        }
        // An explicit contentType overrides the one chosen from the body's form.
        if (const auto type = optionalField(body, "contentType"))
            reply.contentType = type->toLatin1();
        f.reply = reply;
    }
    return f;
}

Json Fault::toJson() const
{
    Json out;
    out["method"] = str(QString::fromLatin1(method));
    out["path"] = str(path);
    out["pathContains"] = str(pathContains);
    out["count"] = remaining;
    // Only the reply's status is reported, not its body or content type.
    out["status"] = reply ? Json(reply->status) : Json(nullptr);
    out["headDelayMs"] = headDelayMs;
    out["bodyDelayMs"] = bodyDelayMs;
    out["close"] = close;
    out["cutBody"] = cutBody;
    out["padTo"] = padTo;
    return out;
}

namespace {

// The tests' own requests to the control API are neither logged nor subject to faults.
bool isControl(const HttpRequest& request)
{
    const QString path = request.path();
    return path == QLatin1String("/sim") || path.startsWith(QLatin1String("/sim/"));
}

} // namespace

void Traffic::record(const HttpRequest& request)
{
    // Control requests consume no sequence numbers.
    if (!isControl(request))
        m_log.append({ m_next++, request });
}

Json Traffic::log(qint64 since) const
{
    Json out = Json::array();
    for (const Entry& e : m_log) {
        // since 0 returns the whole log. clearLog does not reset m_next, so numbering carries on
        // after a clear.
        if (e.seq <= since)
            continue;
        Json headers = Json::array();
        for (const auto& [name, value] : e.request.headers)
            headers.push_back(
                Json::array({ str(QString::fromLatin1(name)), str(QString::fromLatin1(value)) }));
        Json entry;
        entry["seq"] = e.seq;
        entry["method"] = str(QString::fromLatin1(e.request.method));
        entry["path"] = str(e.request.path());
        entry["target"] = str(QString::fromLatin1(e.request.target));
        entry["headers"] = headers;
        // The body is sent twice: as UTF-8 text, which is lossy for binary data, and as Base64
        // with the exact bytes.
        entry["body"] = QString::fromUtf8(e.request.body).toStdString();
        entry["bodyBase64"] = e.request.body.toBase64().toStdString();
        out.push_back(entry);
    }
    return out;
}

std::optional<Fault> Traffic::take(const HttpRequest& request)
{
    if (isControl(request))
        return std::nullopt;
    // Faults are tried in the order they were added, and only the first match is used.
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        if (!m_faults[i].matches(request))
            continue;
        // The copy is taken before the count-down, so its remaining field shows the count as it
        // was before this use.
        Fault f = m_faults[i];
        if (--m_faults[i].remaining == 0)
            m_faults.removeAt(i);
        return f;
    }
    return std::nullopt;
}

Json Traffic::faults() const
{
    Json out = Json::array();
    for (const Fault& f : m_faults)
        out.push_back(f.toJson());
    return out;
}

} // namespace kestrolan::sim
