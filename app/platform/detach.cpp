#include "platform/detach.h"

#include "platform/log.h"

namespace kestrolan {

namespace {

// By value throughout: the caller's frame is gone long before this one ends.
QCoro::Task<> watched(QCoro::Task<> task, const QLoggingCategory* category, const char* what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(*category) << what << "failed:" << describeFailure(std::current_exception());
    }
}

} // namespace

void detach(QCoro::Task<> task, const QLoggingCategory& category, const char* what)
{
    watched(std::move(task), &category, what);
}

} // namespace kestrolan
