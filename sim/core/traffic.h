#pragma once

#include "core/http_message.h"

#include <optional>

namespace kestrolan::sim {

// A planned misbehaviour for the next `remaining` requests that match.
struct Fault {
    QByteArray method; // empty: any method
    QString path;      // empty: any path; otherwise the exact path without the query
    QString pathContains;
    int remaining = 1;
    std::optional<HttpReply> reply; // sent instead of handling the request
    int headDelayMs = 0;
    int bodyDelayMs = 0;
    bool close = false;   // drop the connection without a reply
    bool cutBody = false; // send the head and half the body, then close the connection
    qint64 padTo = 0;     // the reply body padded with spaces up to this many bytes

    bool matches(const HttpRequest& request) const;
    static Fault fromJson(const nlohmann::json& body); // throws ApiError
    Json toJson() const;
};

// What the tests can see and steer of the HTTP traffic: every request in order, and faults.
class Traffic {
public:
    void record(const HttpRequest& request);
    Json log(qint64 since) const;
    void clearLog() { m_log.clear(); }

    void addFault(Fault fault) { m_faults.append(std::move(fault)); }
    std::optional<Fault> take(const HttpRequest& request);
    Json faults() const;
    void clearFaults() { m_faults.clear(); }

private:
    struct Entry {
        qint64 seq;
        HttpRequest request;
    };
    QList<Entry> m_log;
    qint64 m_next = 1;
    QList<Fault> m_faults;
};

} // namespace kestrolan::sim
