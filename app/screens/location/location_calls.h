#pragma once

#include "api/models.h"
#include "calls/call_rules.h"
#include "screens/shared/call_age.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace kestrolan {

QString openCallTitle(const Call& call);
QString openCallStatus(const Call& call, const std::optional<QString>& locationId, int minutes);

} // namespace kestrolan
