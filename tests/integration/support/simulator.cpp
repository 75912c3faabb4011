/*
 * Launches the kestrolan-sim binary and learns its settings from its stdout. Each `key: value`
 * line is stored, and the launch reads until a line reading ready. Through `value`, the address,
 * control URL, port and pairing values all come from what the simulator printed. `control` and
 * `read` each make one blocking POST or GET against the control URL with a 10 s limit, and
 * `restart` reuses the printed port after a kill.
 */
#include "integration/support/simulator.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

namespace kestrolan::test {

Simulator::Simulator(const QStringList& arguments)
    : m_arguments(arguments)
{
    // Port 0 lets the system choose a free port; the one chosen is learned from the printed lines.
    launch(QStringLiteral("127.0.0.1:0"));
}

Simulator::~Simulator()
{
    kill();
}

void Simulator::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

void Simulator::restart()
{
    // Read before the kill, because `launch` clears the printed values.
    const QString port = value(QStringLiteral("port"));
    kill();
    launch(QStringLiteral("127.0.0.1:") + port);
}

void Simulator::launch(const QString& listen)
{
    const QString source = qEnvironmentVariable("KESTROLAN_SOURCE_DIR");
    // Cleared so that after a relaunch only what the new run prints is held.
    m_printed.clear();
    m_process.setProgram(
        qEnvironmentVariable("KESTROLAN_BIN_DIR") + QStringLiteral("/kestrolan-sim"));
    m_process.setArguments(
        QStringList { QStringLiteral("--listen"), listen, QStringLiteral("--facility"),
            source + QStringLiteral("/sim/facilities/demo.json") }
        + m_arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    bool ready = false;
    // Ends at ready, or when 10 s pass with no output or the process ends; a run that never prints
    // ready returns without notice, keeping whatever lines it printed.
    while (!ready && (m_process.canReadLine() || m_process.waitForReadyRead(10000))) {
        while (!ready && m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            ready = line == QLatin1String("ready");
            const qsizetype colon = line.indexOf(QLatin1String(": "));
            // A line `port: 5000` stores the key port with the value 5000; lines with no
            // separator, or with one at the very start, are skipped.
            if (colon > 0)
                m_printed.insert(line.left(colon), line.mid(colon + 2));
        }
    }
}

QString Simulator::address() const
{
    QString address = value(QStringLiteral("address"));
    // Trailing slashes are removed so that callers can append paths such as /v1/device/board
    // without doubling the slash.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

int Simulator::control(const QString& path, const QByteArray& body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(value(QStringLiteral("control")) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The reply may already be finished before the spy connects. Otherwise this waits up to 10 s
    // and gives 0 on timeout, which is also what a reply without an HTTP status gives.
    if (!reply->isFinished() && !finished.wait(10000))
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QByteArray Simulator::read(const QString& path) const
{
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(value(QStringLiteral("control")) + path))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000))
        return {};
    return reply->readAll();
}

} // namespace kestrolan::test
