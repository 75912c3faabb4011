/*
 * Keeps the API client's answers, its list reads and the channel state of the session's work as
 * flags and clock times, and hands them out together with the device record and the log sink's
 * folder and warnings in one snapshot. The constructor subscribes to the client's signals and to
 * the session's `changed()`. Each session change re-attaches to the current work, re-reads whether
 * its channel is up, and logs a device line when it differs from the last one logged.
 */
#include "session/diagnostics_source.h"

#include "api/api_client.h"
#include "platform/log.h"
#include "platform/log_sink.h"
#include "session/device_session.h"
#include "session/device_work.h"

namespace kestrolan {

namespace {

// Falls out of the switch for `builtIn`, so any value not named in a case also reads as the
// built-in default.
QString sourceName(ServerConfig::Source source)
{
    switch (source) {
    case ServerConfig::Source::saved:
        return QStringLiteral("saved");
    case ServerConfig::Source::installed:
        return QStringLiteral("server.txt");
    case ServerConfig::Source::builtIn:
        break;
    }
    return QStringLiteral("built-in default");
}

} // namespace

DiagnosticsSource::DiagnosticsSource(const DeviceSession& session, const ServerConfig& serverConfig,
    const LogSink* logSink, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_serverConfig(serverConfig)
    , m_logSink(logSink)
    , m_clock(clock)
{
    ApiClient& api = session.api();
    // The first answer turns `m_apiAnswers` from absent to true; until a request ends it stays
    // absent in the snapshot.
    connect(&api, &ApiClient::answered, this, [this] {
        m_apiAnswers = true;
        m_lastAnswer = m_clock.now();
    });
    connect(&api, &ApiClient::unanswered, this, [this] { m_apiAnswers = false; });
    connect(&api, &ApiClient::listRead, this, [this] { m_lastList = m_clock.now(); });
    connect(&session, &DeviceSession::changed, this, &DiagnosticsSource::onSessionChanged);
}

DiagnosticsSnapshot DiagnosticsSource::snapshot() const
{
    DiagnosticsSnapshot result;
    if (const auto& me = m_session.me()) {
        result.kind = me->kind;
        result.deviceName = me->name;
        result.deviceId = me->deviceId;
    }
    result.server = m_session.api().baseUrl();
    result.serverSource = m_serverConfig.source();
    result.apiAnswers = m_apiAnswers;
    result.lastAnswer = m_lastAnswer;
    result.channelUp = m_channelUp;
    result.channelSince = m_channelSince;
    result.lastList = m_lastList;
    if (m_logSink) {
        result.logFolder = m_logSink->folder();
        result.warnings = m_logSink->recentWarnings();
    }
    return result;
}

void DiagnosticsSource::onSessionChanged()
{
    DeviceWork* work = m_session.work();
    // Only a different work is re-connected; the old one's signals to this object are cut, so a
    // work the session no longer runs is not read.
    if (work != m_work) {
        if (m_work)
            m_work->disconnect(this);
        m_work = work;
        if (work)
            connect(work, &DeviceWork::changed, this, &DiagnosticsSource::onWorkChanged);
    }
    // Runs on every session change, also when the work stays the same; when the work is gone, the
    // channel is recorded as down from now.
    onWorkChanged();
    logDevice();
}

void DiagnosticsSource::onWorkChanged()
{
    const bool up = m_work && m_work->connected();
    // `m_channelSince` moves only on a flip, so repeated `changed()` signals in the same state
    // keep the time the channel came up or went down.
    if (up == m_channelUp)
        return;
    m_channelUp = up;
    m_channelSince = m_clock.now();
}

void DiagnosticsSource::logDevice()
{
    // A server that stays away keeps the restore going for hours: its address is told at once.
    if (m_session.loading() && !m_session.offline())
        return;
    // While loading and not offline nothing is logged; loading and offline without a record gives
    // "not known yet"; no longer loading and still no record gives "not paired".
    const auto& me = m_session.me();
    // The name and id are the facility's labels for the device, never a credential.
    const QString device = me
        ? QStringLiteral("%1 \"%2\" (id %3)").arg(deviceKindWire(me->kind), me->name, me->deviceId)
        : m_session.loading() ? QStringLiteral("not known yet")
                              : QStringLiteral("not paired");
    const QString line
        = QStringLiteral("Device: %1; server %2 (%3)")
              .arg(device, m_session.api().baseUrl(), sourceName(m_serverConfig.source()));
    // A session change that alters none of the kind, name, id, server or source logs nothing.
    if (line == m_loggedDevice)
        return;
    m_loggedDevice = line;
    qCInfo(lcSession).noquote() << line;
}

} // namespace kestrolan
