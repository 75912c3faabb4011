/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal through a socket pair. The handler writes the
 * signal number as one byte to one end, and a socket notifier on the other end reads every pending
 * byte on the event loop and emits `received` for each. The descriptors, saved handlers and
 * installed flags live at file scope because a handler cannot reach an object.
 */
#include "platform/log.h"
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace kestrolan {

namespace {

constexpr std::array watched { SIGTERM, SIGINT, SIGHUP };

// A signal handler may only write to a descriptor; the event loop reads the other end.
int writeEnd = -1;
int readEnd = -1;
std::array<struct sigaction, watched.size()> previous {};
std::array<bool, watched.size()> installed {};

extern "C" void onSignal(int signal)
{
    // errno is put back because write may change it under the code the signal interrupted.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    std::array<int, 2> ends {};
    // Nonblocking ends keep a full buffer from blocking the handler, and let the read loop stop
    // once nothing is left instead of waiting.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        qCWarning(lcUi) << "Stop signals cannot be watched: no socket pair, errno" << errno;
        return;
    }
    writeEnd = ends[0];
    readEnd = ends[1];
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        while (::read(readEnd, &number, 1) == 1) {
            qCInfo(lcUi) << "Stopping on signal" << number;
            Q_EMIT received(number);
        }
    });

    for (std::size_t i = 0; i < watched.size(); ++i) {
        struct sigaction current { };
        // A signal that is already ignored is left alone and not marked installed, so the
        // destructor leaves it untouched too.
        if (::sigaction(watched[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed[i] = ::sigaction(watched[i], &action, &previous[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (installed[i])
            ::sigaction(watched[i], &previous[i], nullptr);
        installed[i] = false;
    }
    if (readEnd >= 0) {
        delete m_notifier;
        ::close(readEnd);
        ::close(writeEnd);
        readEnd = writeEnd = -1;
    }
}

} // namespace kestrolan
