/*
 * Runs a private Xvfb server and watches it over XCB with the Damage extension. The constructor
 * starts the server, reads its display number through a pipe, connects, and subscribes to window
 * maps and drawing on the root window. start clears leftover events and launches a program pinned
 * to core 0 on that display, with its stderr captured in a temporary file. It then times how long
 * the program takes to first draw after a window was mapped. The program comes back as a
 * RunningProgram that owns the process and its output and ends the process when destroyed. cpuMs
 * reads a process's CPU time from /proc.
 */
#include "support/own_display.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>

#include <cstdlib>

namespace kestrolan::bench {

RunningProgram::RunningProgram(
    std::unique_ptr<QProcess> process, std::unique_ptr<QTemporaryFile> printed, double firstFrameMs)
    : m_process(std::move(process))
    , m_printed(std::move(printed))
    , m_firstFrameMs(firstFrameMs)
{
}

RunningProgram::~RunningProgram()
{
    // Asks politely first and allows up to ten seconds before killing.
    m_process->terminate();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool RunningProgram::waitForOutput(const QString& text, std::chrono::milliseconds limit) const
{
    const QByteArray wanted = text.toUtf8();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The file is reopened each pass so that everything written so far is read from its start;
        // it is checked every 50 ms until the limit.
        QFile printed(m_printed->fileName());
        if (printed.open(QIODevice::ReadOnly) && printed.readAll().contains(wanted))
            return true;
        if (clock.elapsed() >= limit.count())
            return false;
        QThread::msleep(50);
    }
}

OwnDisplay::OwnDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        qFatal("no pipe");
    m_server.setProgram(QStringLiteral("Xvfb"));
    m_server.setArguments({ QStringLiteral("-displayfd"), QString::number(fds[1]),
        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    // The child closes the read end, and the parent closes the write end after starting, so the
    // read below sees end of file if Xvfb exits without writing a number.
    m_server.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
    m_server.start();
    ::close(fds[1]);
    char number[16] = {};
    // Reads at most 15 bytes so the buffer stays zero-terminated; trimmed() removes the newline
    // after the number.
    const ssize_t got = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    if (got <= 0)
        qFatal("Xvfb did not start");
    m_name = QStringLiteral(":") + QString::fromLatin1(number).trimmed();

    // The server names its display a moment before it takes connections now and then.
    m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
    // Up to 50 attempts 100 ms apart, about five seconds in all.
    for (int attempt = 1; attempt < 50 && xcb_connection_has_error(m_connection); ++attempt) {
        xcb_disconnect(m_connection);
        QThread::msleep(100);
        m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
    }
    if (const int error = xcb_connection_has_error(m_connection))
        qFatal("cannot reach %s (error %d)", qPrintable(m_name), error);
    const xcb_query_extension_reply_t* damage
        = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        qFatal("the X server has no Damage extension");
    // Event codes of an extension start at its base, so Damage's notify event is the base plus its
    // offset; start compares it with each event's masked type.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The Damage extension must be told the client's version before its other requests; only the
    // reply's arrival matters, so it is freed unread.
    std::free(xcb_damage_query_version_reply(m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Substructure notification on the root delivers MapNotify for every top-level window a
    // program maps.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
    // Damage on the root window reports drawing in every window of the screen.
    m_damage = xcb_generate_id(m_connection);
    // At this report level one event comes when the damaged region goes from empty to non-empty;
    // subtracting it empties the region and rearms the report.
    xcb_damage_create(m_connection, m_damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(m_connection);
}

OwnDisplay::~OwnDisplay()
{
    xcb_disconnect(m_connection);
    m_server.terminate();
    m_server.waitForFinished();
}

std::unique_ptr<RunningProgram> OwnDisplay::start(
    const QString& program, const QStringList& arguments, QProcessEnvironment environment)
{
    // Clears damage and events left by the previous program so they cannot count as this one's
    // first frame.
    drain();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    auto printed = std::make_unique<QTemporaryFile>();
    if (!printed->open())
        qFatal("no room for a program's output");
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(printed->fileName());
    QElapsedTimer clock;
    clock.start();
    // The clock is started before the launch, so the figure includes process start-up and the
    // taskset wrapper.
    process->start(QStringLiteral("taskset"),
        QStringList { QStringLiteral("-c"), QStringLiteral("0"), program } + arguments);

    std::optional<double> firstFrame;
    bool mapped = false;
    // Gives up after 30 seconds; the 10 ms poll keeps the loop from spinning while no events
    // arrive.
    while (!firstFrame && clock.elapsed() < 30000) {
        pollfd watch { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        ::poll(&watch, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The high bit marks events sent by another client and is masked off before comparing.
            const int type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                mapped = true;
            } else if (type == m_damageEvent) {
                // Drawing before any window was mapped is ignored; any map on the screen unlocks
                // the next damage event.
                if (mapped && !firstFrame)
                    firstFrame = double(clock.nsecsElapsed()) / 1e6;
                xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
                xcb_flush(m_connection);
            }
            std::free(event);
        }
    }
    // Owned at once, so that a program that drew nothing is ended here too.
    auto running = std::make_unique<RunningProgram>(
        std::move(process), std::move(printed), firstFrame.value_or(0));
    // Returning null destroys running, which ends a program that drew nothing within the limit.
    if (!firstFrame)
        return nullptr;
    return running;
}

void OwnDisplay::drain()
{
    xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
    xcb_flush(m_connection);
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}

double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    // Ticks become milliseconds through the clock-tick rate: 150 ticks at 100 a second give 1500
    // ms; an unreadable stat file gives 0.
    return 1000.0 * ticks / double(sysconf(_SC_CLK_TCK));
}

} // namespace kestrolan::bench
