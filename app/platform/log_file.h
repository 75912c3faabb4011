#pragma once

#include "platform/log_entry.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kestrolan {

// Messages appended to a file in a folder of their own, made into lines and written by a thread
// of the file's own, so that neither the formatting nor a slow or full disk holds up the caller.
// The file is rotated when the next line would take it past its limit: "kestrolan.log" becomes
// "kestrolan.log.1", and so on, the oldest dropped.
class LogFile {
public:
    struct Limits {
        qint64 fileBytes = 1024 * 1024;
        // The current file and the older ones together.
        int files = 5;
        // Lines waiting for the disk; beyond them a line is dropped and counted.
        int queuedLines = 4000;
    };

    // `onTrouble` hears, on the writer's thread, once each time the folder or the file stops
    // taking lines; the writer goes on trying with the lines that follow.
    LogFile(QString folder, Limits limits, std::function<void(const QString&)> onTrouble);
    // Writes what is queued; a disk that does not take it within a second is left behind.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    static QString fileName();
    QString folder() const { return m_folder; }
    // Never waits for the disk.
    void append(LogEntry entry);
    // Waits until every line appended so far was handed to the disk, for at most `limit`.
    bool flush(std::chrono::milliseconds limit);

private:
    struct State;
    QString m_folder;
    std::shared_ptr<State> m_state;
    std::thread m_writer;
};

} // namespace kestrolan
