#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kestrolan::bench {

// A program started on an OwnDisplay, pinned to core 0; what it prints on its error stream goes
// to a file, so that a chatty program never blocks on a full pipe. Ends with this object.
class RunningProgram {
public:
    RunningProgram(std::unique_ptr<QProcess> process, std::unique_ptr<QTemporaryFile> printed,
        double firstFrameMs);
    ~RunningProgram();

    qint64 pid() const { return m_process->processId(); }
    // From starting the process to the first drawing in a window it mapped.
    double firstFrameMs() const { return m_firstFrameMs; }
    // True once the program printed `text`; false when `limit` went by first.
    bool waitForOutput(const QString& text, std::chrono::milliseconds limit) const;

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryFile> m_printed;
    double m_firstFrameMs;
};

// An X server of the bench's own and a connection that watches every window of it being mapped
// and drawn in, through the X Damage extension: the same first frame for every program.
class OwnDisplay {
public:
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    QString name() const { return m_name; }

    // Starts `program` on this display and waits for its first frame; none when it drew
    // nothing within 30 s.
    std::unique_ptr<RunningProgram> start(
        const QString& program, const QStringList& arguments, QProcessEnvironment environment);

private:
    void drain();

    QProcess m_server;
    QString m_name;
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_damage = 0;
    int m_damageEvent = 0;
};

// User and system time of a process so far.
double cpuMs(qint64 pid);

} // namespace kestrolan::bench
