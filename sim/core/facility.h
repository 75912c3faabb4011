#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace kestrolan::sim {

struct Location {
    QString id;
    QString name;
    QString kind; // "station" for stations; anything else is an ordinary location
    QString hall;
    QPointF position;                       // metres on the plan
    std::optional<QStringList> callTypeIds; // absent: every call type
    bool operatorRequired = false;
    bool isStation() const { return kind == QLatin1String("station"); }
};

struct Forklift {
    QString id;
    QString name;
    bool operatorRequired = false;
};

struct CallType {
    QString id;
    QString name;
    QString color;
    std::optional<QString> icon;
    int priority = 0;
    bool transport = false;
    QStringList targetIds;
};

struct Operator {
    QString id;
    QString name;
    QString employeeNo;
    std::optional<QString> cardNo;
    std::optional<QString> pin;
    std::optional<QStringList> forkliftIds; // absent: may drive every forklift
};

// A call that is open when the facility is loaded, placed relative to the load time.
struct SeedCall {
    QString locationId;
    QString callTypeId;
    std::optional<QString> targetLocationId;
    QString status;
    std::optional<QString> forkliftId;
    std::optional<QString> note;
    double ageMinutes = 0;
};

struct Plan {
    double widthM = 0;
    double heightM = 0;
    nlohmann::json shapes = nlohmann::json::array();
    std::optional<QString> imageVersion;
    QByteArray imagePng;
};

class FacilityError : public std::runtime_error {
public:
    explicit FacilityError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

struct Facility {
    QString name;
    QString code; // eight characters, written with a dash in the middle
    int lateAfterMinutes = 10;
    int operatorSessionMinutes = 600;
    std::optional<QString> demoForkliftId;
    Plan plan;
    QList<Location> locations;
    QList<Forklift> forklifts;
    QList<CallType> callTypes;
    QList<Operator> operators;
    QList<SeedCall> seedCalls;

    // Lookups by id; valid once the facility is loaded (the lists are not changed afterwards).
    const Location* location(const QString& id) const;
    const Forklift* forklift(const QString& id) const;
    const CallType* callType(const QString& id) const;

    // Reads a facility file; the plan image is read relative to the file. Throws FacilityError.
    static Facility load(const QString& path);
    static Facility fromJson(const nlohmann::json& json, const QString& baseDir);

private:
    QHash<QString, qsizetype> m_locationIndex;
    QHash<QString, qsizetype> m_forkliftIndex;
    QHash<QString, qsizetype> m_callTypeIndex;
};

// "ab cd-2345" and "ABCD2345" name the same facility.
QString normalizeFacilityCode(const QString& code);

} // namespace kestrolan::sim
