/*
 * Turns device HTTP requests into Engine calls. handle checks the /v1/device prefix and hands the
 * remaining segments to route, which matches them against fixed patterns and replies with the
 * engine's result. Engine refusals arrive as ApiError and JSON type errors as nlohmann exceptions;
 * both are caught in handle and become error replies.
 */
#include "core/device_api.h"

#include "core/body_fields.h"

namespace kestrolan::sim {

namespace {

ApiError notFound()
{
    return ApiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such endpoint."));
}

void requireMethod(const HttpRequest& request, const char* method)
{
    // A path that matches but is sent with another method gets 405, not 404.
    if (request.method != method)
        throw ApiError(405, QStringLiteral("METHOD_NOT_ALLOWED"),
            QStringLiteral("Use ") + QLatin1String(method) + QLatin1Char('.'));
}

nlohmann::json parseBody(const HttpRequest& request)
{
    if (request.body.trimmed().isEmpty())
        return nullptr;
    nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_discarded())
        throw validationFailed(QStringLiteral("The request body is not valid JSON."));
    return body;
}

} // namespace

HttpReply DeviceApi::handle(const HttpRequest& request, const QString& path)
{
    try {
        // e.g. /v1/device/calls/active splits to "", "v1", "device", "calls", "active", and route
        // gets "calls", "active".
        QStringList parts = path.split(QLatin1Char('/'));
        parts.removeFirst(); // the empty text before the leading slash
        if (parts.size() < 2 || parts[0] != QLatin1String("v1")
            || parts[1] != QLatin1String("device"))
            throw notFound();
        return route(request, parts.mid(2));
    } catch (const ApiError& e) {
        return HttpReply::error(e.status, e.code, e.message);
    } catch (const nlohmann::json::exception&) {
        return HttpReply::error(400, QStringLiteral("VALIDATION_FAILED"),
            QStringLiteral("A value has the wrong type."));
    }
}

HttpReply DeviceApi::route(const HttpRequest& request, const QStringList& p)
{
    const QString peer = request.peer.toString();
    // A pattern matches only a path of the same length; a segment starting with * matches any
    // text.
    const auto is = [&](std::initializer_list<const char*> expected) {
        if (qsizetype(expected.size()) != p.size())
            return false;
        qsizetype i = 0;
        for (const char* part : expected) {
            if (part[0] != '*' && p[i] != QLatin1String(part))
                return false;
            ++i;
        }
        return true;
    };

    // Both pairing routes come before authentication, because the device has no token yet;
    // "connect" and "connect/options" differ only in length.
    if (is({ "connect", "options" })) {
        requireMethod(request, "POST");
        return HttpReply::json(200, m_engine.connectOptions(peer, parseBody(request)));
    }
    if (is({ "connect" })) {
        requireMethod(request, "POST");
        return HttpReply::json(201, m_engine.connect(peer, parseBody(request)));
    }

    // Every route below needs a valid authorization header; authenticate throws 401 otherwise, so
    // an unknown path without a token also gets 401, not 404.
    const QString device = m_engine.authenticate(request.header("authorization"));
    // A DELETE on /v1/device itself unpairs the device.
    if (p.isEmpty()) {
        requireMethod(request, "DELETE");
        m_engine.disconnect(device);
        return HttpReply::noContent();
    }
    if (is({ "me" })) {
        requireMethod(request, "GET");
        return HttpReply::json(200, m_engine.me(device));
    }
    if (is({ "calls", "active" })) {
        requireMethod(request, "GET");
        return HttpReply::json(200, m_engine.activeCalls(device));
    }
    if (is({ "calls" })) {
        requireMethod(request, "POST");
        const auto [status, call] = m_engine.createCall(device, parseBody(request));
        return HttpReply::json(status, call);
    }
    // p[1] is the call id, and p[3] chooses between finish and dismiss.
    if (is({ "calls", "*", "station", "finish" }) || is({ "calls", "*", "station", "dismiss" })) {
        requireMethod(request, "POST");
        return HttpReply::json(
            200, m_engine.stationAction(device, p[1], p[3] == QLatin1String("finish")));
    }
    // Any other calls/<id>/<action>; the engine answers 404 for an unknown action.
    if (is({ "calls", "*", "*" })) {
        requireMethod(request, "POST");
        return HttpReply::json(200, m_engine.act(device, p[1], p[2]));
    }
    if (is({ "operator", "login" })) {
        requireMethod(request, "POST");
        return HttpReply::json(200, m_engine.operatorLogin(device, parseBody(request)));
    }
    if (is({ "operator", "logout" })) {
        requireMethod(request, "POST");
        m_engine.operatorLogout(device);
        return HttpReply::noContent();
    }
    if (is({ "settings" })) {
        requireMethod(request, "POST");
        return HttpReply::json(200, m_engine.settings(device, parseBody(request)));
    }
    if (is({ "assignment" })) {
        requireMethod(request, "PUT");
        m_engine.updateAssignment(device, parseBody(request));
        return HttpReply::noContent();
    }
    if (is({ "board" })) {
        requireMethod(request, "GET");
        return HttpReply::json(200, m_engine.board(device));
    }
    if (is({ "board", "image" })) {
        requireMethod(request, "GET");
        return planImage(request);
    }
    throw notFound();
}

HttpReply DeviceApi::planImage(const HttpRequest& request)
{
    const Plan& plan = m_engine.facility().plan;
    if (!plan.imageVersion)
        throw ApiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("This plan has no image."));
    // Served from the plan's stored PNG bytes, with the cache header added below.
    HttpReply reply { 200, "image/png", plan.imagePng, {} };
    // The version in the address names the image, so a given address never changes.
    if (request.query().queryItemValue(QStringLiteral("v")) == *plan.imageVersion)
        reply.headers.append(std::pair<QByteArray, QByteArray>(
            "Cache-Control", "private, max-age=86400, immutable"));
    else
        reply.headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-cache"));
    return reply;
}

} // namespace kestrolan::sim
