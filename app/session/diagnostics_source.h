#pragma once

#include "api/models.h"
#include "platform/clock.h"
#include "platform/log_entry.h"
#include "server/server_config.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace kestrolan {

class DeviceSession;
class DeviceWork;
class LogSink;

// What a support call asks about the device, read at one moment. Nothing in it is secret.
struct DiagnosticsSnapshot {
    // Absent while the device has no record: unpaired, or not read yet.
    std::optional<DeviceKind> kind;
    std::optional<QString> deviceName;
    std::optional<QString> deviceId;
    QString server;
    ServerConfig::Source serverSource = ServerConfig::Source::builtIn;
    // Absent before the first request ended.
    std::optional<bool> apiAnswers;
    std::optional<Clock::TimePoint> lastAnswer;
    bool channelUp = false;
    // When the channel came up or went down; absent before it first came up.
    std::optional<Clock::TimePoint> channelSince;
    // When the active calls or the board snapshot were last read.
    std::optional<Clock::TimePoint> lastList;
    QString logFolder;
    std::vector<LogEntry> warnings;
};

// Follows the session, its API client and its channel for the diagnostics page, and logs the
// device's kind and server each time they become known or change. Keeps only times and flags.
class DiagnosticsSource : public QObject {
    Q_OBJECT
public:
    // `logSink` may be null (no log file, no warnings kept).
    DiagnosticsSource(const DeviceSession& session, const ServerConfig& serverConfig,
        const LogSink* logSink, Clock& clock, QObject* parent = nullptr);

    DiagnosticsSnapshot snapshot() const;

private:
    void onSessionChanged();
    void onWorkChanged();
    void logDevice();

    const DeviceSession& m_session;
    const ServerConfig& m_serverConfig;
    const LogSink* m_logSink;
    Clock& m_clock;
    QPointer<DeviceWork> m_work;
    std::optional<bool> m_apiAnswers;
    std::optional<Clock::TimePoint> m_lastAnswer;
    bool m_channelUp = false;
    std::optional<Clock::TimePoint> m_channelSince;
    std::optional<Clock::TimePoint> m_lastList;
    QString m_loggedDevice;
};

} // namespace kestrolan
