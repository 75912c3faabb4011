#pragma once

#include <QObject>

#include <coroutine>
#include <utility>
#include <vector>

namespace kestrolan {

// A wait that signals end: `co_await wake.wait()` suspends until one of the signals given to `on`
// is emitted, and the coroutine resumes right inside that signal. QCoro resumes a signal wait on a
// later turn of the event loop and drops it when the sender goes away, which leaves the
// coroutine suspended for ever; an owner that is destroyed must instead be able to end the
// waits that depend on it, there and then.
class Wake {
public:
    Wake() = default;
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;
    ~Wake() { forget(); }

    template <typename Sender, typename Signal> void on(const Sender* sender, Signal signal)
    {
        m_connections.push_back(QObject::connect(
            sender, signal, sender, [this] { wake(); }, Qt::DirectConnection));
    }

    // What `co_await` takes: `co_await wake.wait();`.
    struct Awaiter {
        Wake* wake;
        bool await_ready() const noexcept { return wake->m_woken; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept
        {
            wake->m_awaiting = awaiting;
        }
        void await_resume() const noexcept { }
    };
    Awaiter wait() { return Awaiter { this }; }

private:
    void wake()
    {
        m_woken = true;
        forget();
        // The coroutine may end and take this object with it: nothing of it is used after.
        if (const std::coroutine_handle<> awaiting = std::exchange(m_awaiting, {}))
            awaiting.resume();
    }
    void forget()
    {
        for (const QMetaObject::Connection& connection : std::exchange(m_connections, {}))
            QObject::disconnect(connection);
    }

    bool m_woken = false;
    std::coroutine_handle<> m_awaiting;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kestrolan
