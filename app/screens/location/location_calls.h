#pragma once

#include "api/models.h"
#include "calls/call_rules.h"
#include "screens/shared/call_age.h"

#include <QString>

#include <optional>

namespace kestrolan {

// The lines of an open call in the station's list; which calls it lists is a rule of
// `calls/call_rules.h`.
QString openCallTitle(const Call& call);
QString openCallStatus(const Call& call, const std::optional<QString>& locationId, int minutes);

} // namespace kestrolan
