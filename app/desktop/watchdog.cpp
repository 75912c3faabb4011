#include "desktop/watchdog.h"

#include "platform/immediate_exit.h"
#include "platform/log.h"

#include <algorithm>

namespace kestrolan {

namespace {

using namespace std::chrono_literals;

// A ping every thirtieth of the limit: a hang is seen within that much of the limit.
constexpr int ticksPerLimit = 30;
// A watcher that slept this many ticks at once was not scheduled at all: the whole machine
// stood still (suspended, stopped in a debugger), the UI thread with it, and the UI thread's
// silence is counted afresh from there. A tablet that wakes up is not a hung one.
constexpr int standstillTicks = 10;

} // namespace

Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<QString()> describeScreen,
    std::function<void(const Hang&)> end, std::function<Clock::time_point()> now)
    : m_limit(limit)
    , m_tick(std::max<std::chrono::milliseconds>(limit / ticksPerLimit, 10ms))
    , m_describeScreen(std::move(describeScreen))
    , m_end(std::move(end))
    , m_now(std::move(now))
    , m_receiver(std::make_unique<QObject>())
    , m_answered(m_now().time_since_epoch().count())
{
    m_watcher = std::thread([this]() { watch(); });
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_woken.notify_all();
    m_watcher.join();
    // The receiver goes after the watcher has ended, and with it any ping still queued.
}

void Watchdog::endProcess(const Hang&)
{
    exitImmediately(exitCode);
}

void Watchdog::watch()
{
    Clock::time_point checked = m_now();
    std::unique_lock lock(m_mutex);
    while (true) {
        // One ping at a time: a hung thread's queue does not fill up with them.
        if (!m_pingPending.exchange(true))
            QMetaObject::invokeMethod(
                m_receiver.get(), [this]() { answer(); }, Qt::QueuedConnection);
        if (m_woken.wait_for(lock, m_tick, [this]() { return m_stopping; }))
            return;
        const Clock::time_point now = m_now();
        if (now - checked > standstillTicks * m_tick)
            m_answered = now.time_since_epoch().count();
        checked = now;
        const auto silence = now - Clock::time_point(Clock::duration(m_answered.load()));
        if (silence < m_limit)
            continue;
        const Hang hang { m_screen,
            std::chrono::duration_cast<std::chrono::milliseconds>(silence) };
        lock.unlock();
        qCCritical(lcUi).noquote()
            << QStringLiteral("The UI thread has processed no events for %1 s, showing %2: "
                              "ending the program so that it is started again")
                   .arg(double(hang.silence.count()) / 1000.0, 0, 'f', 1)
                   .arg(hang.screen.isEmpty() ? QStringLiteral("nothing") : hang.screen);
        m_end(hang);
        return;
    }
}

void Watchdog::answer()
{
    m_answered = m_now().time_since_epoch().count();
    const QString screen = m_describeScreen ? m_describeScreen() : QString();
    {
        const std::lock_guard lock(m_mutex);
        m_screen = screen;
    }
    m_pingPending = false;
}

} // namespace kestrolan
