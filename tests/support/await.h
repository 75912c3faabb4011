#pragma once

#include "platform/outcome.h"

#include <QCoro/QCoroTask>

namespace kestrolan::test {

// QCoro::waitFor hangs when a task throws: `capture` catches every failure inside and carries
// it out in the app's `Outcome`.
using kestrolan::capture;
using kestrolan::Outcome;

// Runs the task to its end on a local event loop.
template <typename Task> auto await(Task task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

} // namespace kestrolan::test
