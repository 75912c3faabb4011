#include "platform/delay.h"

#include <QCoro/QCoroSignal>

namespace kestrolan {

QCoro::Task<> delay(Clock& clock, std::chrono::milliseconds duration)
{
    // The timer lives in the coroutine frame until the wait ends, so a `ManualClock` completes the
    // delay only during `advance`.
    const std::unique_ptr<Timer> timer = clock.createTimer();
    timer->start(duration);
    co_await qCoro(timer.get(), &Timer::timeout);
}

} // namespace kestrolan
