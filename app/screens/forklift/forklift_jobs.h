#pragma once

#include "api/models.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrolan {

// The call a forklift works on: the first of the list it has accepted and not finished.
std::optional<Call> currentJob(const std::vector<Call>& calls);

// The one next step of a job, offered as the big button.
struct JobStep {
    enum class Label { arrived, pickedUp, droppedOff };
    Label label;
    // The word sent to the server: "arrive" or "complete".
    QString action;
    // Steps that end at the place (arriving at a simple call, dropping a load off) are green;
    // picking up is in the theme's primary colour.
    bool green;

    friend bool operator==(const JobStep&, const JobStep&) = default;
};

JobStep nextStep(const Call& job);
// A job can be handed back until the forklift has arrived.
bool releasable(const Call& job);

} // namespace kestrolan
