/*
 * Loads a facility description from a JSON file into a Facility. It reads and parses the file,
 * then builds the plan (with an optional PNG image found next to the file), the locations,
 * forklifts, call types, operators and seed calls. The field helpers throw FacilityError naming
 * the section and key, and nlohmann exceptions raised during conversion are rewrapped with the
 * path. Once every list is filled, id indexes are built, duplicates are rejected and cross
 * references are checked. The location, forklift and callType lookups then resolve through a hash
 * that stores each item's list position.
 */
#include "core/facility.h"

#include <QDir>
#include <QFile>

namespace kestrolan::sim {

namespace {

using nlohmann::json;

// A missing or non-string key throws, with an error such as "location: 'id' must be a text".
QString text(const json& object, const char* key, const QString& where)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw FacilityError(QString(
            where + QLatin1String(": '") + QLatin1String(key) + QLatin1String("' must be a text")));
    return QString::fromStdString(it->get<std::string>());
}

// A value of the wrong type is treated as absent, and no error is raised.
std::optional<QString> optionalText(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// is_number accepts integers as well as floating-point values, and both are returned as double.
double number(const json& object, const char* key, const QString& where)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        throw FacilityError(QString(where + QLatin1String(": '") + QLatin1String(key)
            + QLatin1String("' must be a number")));
    return it->get<double>();
}

// Non-string items are dropped silently, so ["a", 3] yields ["a"]. An absent key gives nullopt,
// which differs from an empty list.
std::optional<QStringList> optionalTexts(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return std::nullopt;
    QStringList list;
    for (const json& item : *it) {
        if (item.is_string())
            list.append(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

// A missing key or a non-array value returns a static empty array, so the loops over it run zero
// times.
const json& array(const json& object, const char* key)
{
    static const json empty = json::array();
    const auto it = object.find(key);
    return (it != object.end() && it->is_array()) ? *it : empty;
}

template <typename T>
const T* findById(const QList<T>& list, const QHash<QString, qsizetype>& index, const QString& id)
{
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &list[*it];
}

// The first repeated id throws, naming the kind and the id.
template <typename T> QHash<QString, qsizetype> indexById(const QList<T>& list, const char* what)
{
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (index.contains(list[i].id))
            throw FacilityError(QLatin1String("duplicate ") + QLatin1String(what)
                + QLatin1String(" id ") + list[i].id);
        index.insert(list[i].id, i);
    }
    return index;
}

} // namespace

const Location* Facility::location(const QString& id) const
{
    return findById(locations, m_locationIndex, id);
}
const Forklift* Facility::forklift(const QString& id) const
{
    return findById(forklifts, m_forkliftIndex, id);
}
const CallType* Facility::callType(const QString& id) const
{
    return findById(callTypes, m_callTypeIndex, id);
}

// Only letters and digits are kept, in upper case, so "ab-12 cd34" becomes "AB12CD34".
QString normalizeFacilityCode(const QString& code)
{
    QString out;
    for (const QChar c : code) {
        if (c.isLetterOrNumber())
            out.append(c.toUpper());
    }
    return out;
}

Facility Facility::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FacilityError(QString("cannot read " + path + ": " + file.errorString()));
    // Parsing without exceptions marks a syntax error as discarded instead of throwing.
    json parsed = json::parse(file.readAll().toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw FacilityError(QString(path + " is not a JSON object"));
    try {
        // json::value throws when a present key has the wrong type, for example
        // "lateAfterMinutes": "ten". Such an exception is caught below.
        return fromJson(parsed, QFileInfo(path).absolutePath());
    } catch (const nlohmann::json::exception& e) {
        throw FacilityError(path + QLatin1String(": ") + QString::fromUtf8(e.what()));
    }
}

Facility Facility::fromJson(const json& root, const QString& baseDir)
{
    Facility f;
    f.name = text(root, "name", QStringLiteral("facility"));
    f.code = text(root, "code", QStringLiteral("facility"));
    // Codes are counted after normalizing, so separators and spaces do not count toward the eight.
    if (normalizeFacilityCode(f.code).size() != 8)
        throw FacilityError("facility code must have eight letters or digits");
    // Late calls default to 10 minutes, and operator sessions default to 600 minutes.
    f.lateAfterMinutes = root.value("lateAfterMinutes", 10);
    f.operatorSessionMinutes = root.value("operatorSessionMinutes", 600);
    f.demoForkliftId = optionalText(root, "demoDriverForklift");

    // A missing plan becomes an empty object, so the width check then fails with "plan: 'widthM'
    // must be a number".
    const json plan = root.value("plan", json::object());
    f.plan.widthM = number(plan, "widthM", QStringLiteral("plan"));
    f.plan.heightM = number(plan, "heightM", QStringLiteral("plan"));
    f.plan.shapes = array(plan, "shapes");
    if (const auto image = plan.find("image"); image != plan.end() && image->is_object()) {
        const QString file = text(*image, "file", QStringLiteral("plan.image"));
        // The image file is resolved against the directory that holds the JSON file.
        QFile png(QDir(baseDir).filePath(file));
        if (!png.open(QIODevice::ReadOnly))
            throw FacilityError(QString("cannot read plan image " + png.fileName()));
        f.plan.imagePng = png.readAll();
        f.plan.imageVersion = text(*image, "version", QStringLiteral("plan.image"));
    }

    for (const json& item : array(root, "locations")) {
        const QString where = QStringLiteral("location");
        // The location kind defaults to "line" and the hall to empty text. An absent callTypes
        // list is kept as nullopt.
        f.locations.append({ text(item, "id", where), text(item, "name", where),
            optionalText(item, "kind").value_or(QStringLiteral("line")),
            optionalText(item, "hall").value_or(QString()),
            QPointF(number(item, "xM", where), number(item, "yM", where)),
            optionalTexts(item, "callTypes"), item.value("operatorRequired", false) });
    }
    for (const json& item : array(root, "forklifts")) {
        const QString where = QStringLiteral("forklift");
        f.forklifts.append({ text(item, "id", where), text(item, "name", where),
            item.value("operatorRequired", false) });
    }
    for (const json& item : array(root, "callTypes")) {
        const QString where = QStringLiteral("call type");
        // The transport flag is set only when flow is exactly "transport". A missing targets list
        // becomes an empty one.
        CallType type { text(item, "id", where), text(item, "name", where),
            text(item, "color", where), optionalText(item, "icon"), item.value("priority", 0),
            optionalText(item, "flow") == QStringLiteral("transport"),
            optionalTexts(item, "targets").value_or(QStringList()) };
        f.callTypes.append(type);
    }
    for (const json& item : array(root, "operators")) {
        const QString where = QStringLiteral("operator");
        f.operators.append({ text(item, "id", where), text(item, "name", where),
            text(item, "employeeNo", where), optionalText(item, "cardNo"),
            optionalText(item, "pin"), optionalTexts(item, "forklifts") });
    }
    for (const json& item : array(root, "calls")) {
        const QString where = QStringLiteral("call");
        // The status defaults to "pending" and the age to 0 minutes.
        f.seedCalls.append({ text(item, "location", where), text(item, "callType", where),
            optionalText(item, "target"),
            optionalText(item, "status").value_or(QStringLiteral("pending")),
            optionalText(item, "forklift"), optionalText(item, "note"),
            item.value("ageMinutes", 0.0) });
    }

    // Indexes are built only after every list is complete, because they store list positions.
    f.m_locationIndex = indexById(f.locations, "location");
    f.m_forkliftIndex = indexById(f.forklifts, "forklift");
    f.m_callTypeIndex = indexById(f.callTypes, "call type");
    // The operator index is not kept. This call only rejects duplicate operator ids.
    indexById(f.operators, "operator");
    // Every target of every call type must be a known location.
    for (const CallType& type : std::as_const(f.callTypes)) {
        for (const QString& target : type.targetIds) {
            if (!f.location(target))
                throw FacilityError(
                    QString("call type " + type.id + " names unknown target " + target));
        }
    }
    // Each seed call must name a known location and a known call type.
    for (const SeedCall& call : std::as_const(f.seedCalls)) {
        if (!f.location(call.locationId) || !f.callType(call.callTypeId))
            throw FacilityError(QString("open call at " + call.locationId + " of type "
                + call.callTypeId + " names something unknown"));
    }
    if (f.demoForkliftId && !f.forklift(*f.demoForkliftId))
        throw FacilityError("demoDriverForklift names an unknown forklift");
    return f;
}

} // namespace kestrolan::sim
