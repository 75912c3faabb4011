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

private:
    QProcess m_process;
    QHash<QString, QString> m_printed;
};

} // namespace kestrolan::test
