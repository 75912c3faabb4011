#pragma once

#include <QHash>
#include <QProcess>
#include <QString>

namespace kestrolan::test {

// The facility simulator with the demo plant on a free loopback port, without its demo driver,
// and what it printed at start. It stops with this object.
class Simulator {
public:
    Simulator();
    ~Simulator();

    QString value(const QString& key) const { return m_printed.value(key); }
    QString address() const;
    // Sends `body` to the control API at `path` (below /sim/) and gives the reply's status.
    int control(const QString& path, const QByteArray& body = "{}") const;

private:
    QProcess m_process;
    QHash<QString, QString> m_printed;
};

} // namespace kestrolan::test
