#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kestrolan::bench {

// A memory field of /proc/PROCESS/status ("VmRSS", "VmHWM") in MB; `process` is a process id
// or "self". Zero when the process or the field is not there.
inline double statusMb(const QString& process, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace kestrolan::bench
