#pragma once

#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace kestrolan::bench {

// The simulator's demo plant with the given open calls only, written into `dir` as `name`; its
// path, for the simulator's --facility. The plan image is named by its absolute path, so the
// copy can live anywhere.
QString demoPlantWith(const QTemporaryDir& dir, const QString& name, nlohmann::json calls);

} // namespace kestrolan::bench
