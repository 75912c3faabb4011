#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestrolan::test {

// The facility simulator with the demo plant on a free loopback port, without its demo driver,
// and what it printed at start. It stops with this object.
class Simulator {
public:
    // `arguments` are added to the simulator's command line (for example its TLS files).
    explicit Simulator(const QStringList& arguments = {});
    ~Simulator();

    // Kills the simulator as a crash would: its connections end without a word.
    void kill();
    // Starts it again on the port it had, with an empty memory and a new device password.
    void restart();

    QString value(const QString& key) const { return m_printed.value(key); }
    QString address() const;
    // Sends `body` to the control API at `path` (below /sim/) and gives the reply's status.
    int control(const QString& path, const QByteArray& body = "{}") const;
    // The body of the control API's answer to a GET of `path`; empty when none came.
    QByteArray read(const QString& path) const;

private:
    void launch(const QString& listen);

    QStringList m_arguments;
    QProcess m_process;
    QHash<QString, QString> m_printed;
};

} // namespace kestrolan::test
