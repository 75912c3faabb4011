#pragma once

#include "platform/log_entry.h"
#include "platform/log_file.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrolan {

// Catches every message of the `kestrolan.*` categories at info and above, for the log file
// and, from warning up, for a ring of the latest ones; each message also goes on to the
// handler there was before (stderr, the debugger output on Windows). One sink at a time, from
// before anything logs until the end of `run`; messages may come from any thread.
class LogSink {
public:
    static constexpr int keptWarnings = 20;
    // Messages caught before `writeTo` that wait for the file; later ones are dropped.
    static constexpr int earlyLines = 500;

    LogSink();
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    // The messages caught so far, and every later one, go to the log file in `folder`, which
    // is made when missing. Trouble with the folder or the disk is one warning, and the
    // program goes on.
    void writeTo(const QString& folder, LogFile::Limits limits = {});
    // Where the log file is written; empty before `writeTo`.
    QString folder() const;
    // The latest warnings and worse, the oldest first.
    std::vector<LogEntry> recentWarnings() const;
    // Waits, for at most `limit`, until every message caught so far was handed to the disk.
    bool flush(std::chrono::milliseconds limit);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void take(QtMsgType type, const char* category, const QString& text);
    // With the ring's lock held.
    void remember(LogEntry entry);
    void reportTrouble(const QString& what);

    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    std::deque<LogEntry> m_warnings;
    std::vector<LogEntry> m_early;
    std::unique_ptr<LogFile> m_file;
};

} // namespace kestrolan
