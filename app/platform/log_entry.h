#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace kestrolan {

// One message of the program's own categories, as the log keeps it.
struct LogEntry {
    std::chrono::system_clock::time_point time;
    QtMsgType type = QtInfoMsg;
    QString category;
    QString text;
};

// The line a message takes in the log file: local time with its offset, severity, category
// and text, continuation lines indented.
QString logLine(const LogEntry& entry);

} // namespace kestrolan
