#pragma once

#include "api/board_data.h"
#include "api/models.h"

#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kestrolan::test {

// Builds a record a field at a time, so that a test names only the fields it reads and the
// record can stand in an expression; every field not named keeps the record's default:
//   const Call call = make<Call>().with(&Call::id, "c1").with(&Call::status, CallStatus::accepted);
template <typename Record> class Make {
public:
    template <typename Field, typename Value> Make& with(Field Record::*field, Value&& value)
    {
        m_record.*field = std::forward<Value>(value);
        return *this;
    }
    operator Record() const { return m_record; }

private:
    Record m_record;
};

template <typename Record> Make<Record> make()
{
    return {};
}

// The shapes that many tests start from.

// A call with an id, a state and a time of creation, and nothing else.
inline Make<Call> callOf(
    const QString& id, CallStatus status = CallStatus::pending, Timestamp createdAt = {})
{
    return make<Call>()
        .with(&Call::id, id)
        .with(&Call::status, status)
        .with(&Call::createdAt, createdAt);
}

// A call as a screen shows it: its type called "Type <id>", its place "Press <id>".
inline Make<Call> namedCall(
    const QString& id, CallStatus status = CallStatus::pending, Timestamp createdAt = {})
{
    return callOf(id, status, createdAt)
        .with(&Call::callTypeName, QStringLiteral("Type ") + id)
        .with(&Call::locationName, QStringLiteral("Press ") + id);
}

inline std::vector<Call> callsWithIds(std::initializer_list<const char*> ids)
{
    std::vector<Call> calls;
    for (const char* id : ids)
        calls.push_back(callOf(QString::fromLatin1(id)));
    return calls;
}

inline QStringList idsOf(const std::vector<Call>& calls)
{
    QStringList ids;
    for (const Call& call : calls)
        ids << call.id;
    return ids;
}

// A board's snapshot of a plant with these open calls.
inline Make<BoardData> boardOf(const QString& projectName, std::vector<Call> calls = {})
{
    return make<BoardData>()
        .with(&BoardData::projectName, projectName)
        .with(&BoardData::calls, std::move(calls));
}

// A device of a kind, named.
inline Make<DeviceMe> deviceOf(DeviceKind kind, const QString& name)
{
    return make<DeviceMe>().with(&DeviceMe::kind, kind).with(&DeviceMe::name, name);
}

} // namespace kestrolan::test
