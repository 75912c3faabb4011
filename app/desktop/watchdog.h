#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrolan {

// Ends the program when its UI thread has processed no events for a while, so that whatever
// started it (the systemd user unit, the Windows logon task) starts it afresh: a terminal on
// a wall that froze helps nobody, one that restarts works again. A thread of its own posts a
// ping to the UI thread's event loop and notes when it was last answered; once the UI thread
// has been silent for the limit, the watcher says what was on screen and for how long and ends
// the process itself, never waiting for the UI thread.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;

    // How long a UI thread may stand still before the program is ended.
    static constexpr std::chrono::milliseconds defaultLimit { 60000 };
    // The status the program ends with: any status but 0 makes its supervisor start it again.
    static constexpr int exitCode = 70;
    // How much longer than the limit a later copy waits for a copy that does not answer to go:
    // the hung copy's watchdog has ended it by then, even on a loaded machine.
    static constexpr std::chrono::milliseconds hungCopyMargin { 5000 };

    // What the watcher found when it gave up on the UI thread.
    struct Hang {
        QString screen;
        std::chrono::milliseconds silence;
    };

    // Starts watching the calling thread, which must run an event loop. `describeScreen` runs on
    // that thread with every answered ping: what a hang would leave on screen. `end` runs on the
    // watcher's thread once, after the hang was logged; `now` is the time the limit is measured in.
    Watchdog(std::chrono::milliseconds limit, std::function<QString()> describeScreen,
        std::function<void(const Hang&)> end = &endProcess,
        std::function<Clock::time_point()> now = &Clock::now);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Ends the process with `exitCode` at once (`exitImmediately`).
    [[noreturn]] static void endProcess(const Hang& hang);

private:
    void watch();
    void answer();

    const std::chrono::milliseconds m_limit;
    const std::chrono::milliseconds m_tick;
    const std::function<QString()> m_describeScreen;
    const std::function<void(const Hang&)> m_end;
    const std::function<Clock::time_point()> m_now;
    // Lives on the watched thread: the pings are queued calls on it.
    std::unique_ptr<QObject> m_receiver;

    std::atomic<Clock::rep> m_answered;
    std::atomic<bool> m_pingPending { false };
    std::mutex m_mutex;
    std::condition_variable m_woken;
    // Guarded by m_mutex.
    bool m_stopping = false;
    QString m_screen;
    std::thread m_watcher;
};

} // namespace kestrolan
