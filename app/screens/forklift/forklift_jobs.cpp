/*
 * Rules the forklift screen reads from its calls: which listed call is the job, the job's next
 * step, and whether the job may still be released.
 */
#include "screens/forklift/forklift_jobs.h"

#include <algorithm>

namespace kestrolan {

std::optional<Call> currentJob(const std::vector<Call>& calls)
{
    const auto held = std::find_if(calls.begin(), calls.end(), [](const Call& call) {
        return call.status == CallStatus::accepted || call.status == CallStatus::inProgress
            || call.status == CallStatus::arrived;
    });
    if (held == calls.end())
        return std::nullopt;
    return *held;
}

JobStep nextStep(const Call& job)
{
    if (job.flow != CallFlow::transport)
        return { JobStep::Label::arrived, QStringLiteral("arrive"), true };
    // In a transport call, arrived means the load is on the forks, so the step then completes the
    // call; before that the step sends arrive and is not green.
    if (job.status == CallStatus::arrived)
        return { JobStep::Label::droppedOff, QStringLiteral("complete"), true };
    return { JobStep::Label::pickedUp, QStringLiteral("arrive"), false };
}

bool releasable(const Call& job)
{
    return job.status != CallStatus::arrived;
}

} // namespace kestrolan
