/*
 * Copies the simulator's demo facility from the source tree named by KESTROLAN_SOURCE_DIR and
 * replaces its calls with the given ones. It points the plan image at that source tree by absolute
 * path and writes the result into the temporary directory. A failure to read or write ends the
 * process through qFatal.
 */
#include "support/demo_plant.h"

#include <QFile>

namespace kestrolan::bench {

QString demoPlantWith(const QTemporaryDir& dir, const QString& name, nlohmann::json calls)
{
    const QString source
        = qEnvironmentVariable("KESTROLAN_SOURCE_DIR") + QStringLiteral("/sim/facilities");
    QFile demo(source + QStringLiteral("/demo.json"));
    if (!demo.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(demo.fileName()));
    nlohmann::json facility = nlohmann::json::parse(demo.readAll().toStdString());
    facility["plan"]["image"]["file"]
        = QString(source + QStringLiteral("/demo_plan.png")).toStdString();
    facility["calls"] = std::move(calls);
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QByteArray::fromStdString(facility.dump())) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace kestrolan::bench
