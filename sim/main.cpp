/*
 * Command-line entry of the simulator. It parses and checks the options into SimOptions and starts
 * a SimServer. It then prints address, port, namespace, facility code, device password and control
 * URL as "key: value" lines, followed by "ready", and runs the Qt event loop. Any std::exception
 * from reading options or starting ends the process with a message on stderr and exit code 2.
 */
#include "core/sim_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>

using namespace kestrolan::sim;

namespace {

// Prefers facilities/demo.json beside the executable; otherwise the demo file in the compile-time
// KESTROLAN_SIM_FACILITIES directory.
QString defaultFacility()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("facilities/demo.json"));
    return QFile::exists(beside) ? beside : QStringLiteral(KESTROLAN_SIM_FACILITIES "/demo.json");
}

// Returns the fallback when the option is absent; a non-number, zero or a negative value throws.
int positive(const QCommandLineParser& parser, const QString& name, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value <= 0)
        throw std::runtime_error(
            "--" + name.toStdString() + " needs a positive number of milliseconds");
    return value;
}

SimOptions readOptions(const QCommandLineParser& parser)
{
    SimOptions o;
    if (parser.isSet(QStringLiteral("listen"))) {
        const QString listen = parser.value(QStringLiteral("listen"));
        // Splits at the last colon so IPv6 hosts keep their inner colons; e.g. "[::1]:8080" gives
        // host "[::1]", stripped to "::1", and port 8080.
        const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = listen.mid(colon + 1).toUInt(&ok);
        // colon <= 0 rejects both a missing colon (-1) and an empty host such as ":8080". An empty
        // or non-numeric port fails toUInt.
        if (colon <= 0 || !ok || port > 65535)
            throw std::runtime_error("--listen needs HOST:PORT, for example 127.0.0.1:0");
        o.host = listen.left(colon);
        if (o.host.startsWith(QLatin1Char('[')) && o.host.endsWith(QLatin1Char(']')))
            o.host = o.host.mid(1, o.host.size() - 2);
        o.port = quint16(port);
    }
    // Taken as typed; SimServer normalizes it.
    o.basePath = parser.value(QStringLiteral("base-path"));
    o.tlsCert = parser.value(QStringLiteral("tls-cert"));
    o.tlsKey = parser.value(QStringLiteral("tls-key"));
    // Certificate and key must be given both or neither.
    if (o.tlsCert.isEmpty() != o.tlsKey.isEmpty())
        throw std::runtime_error("--tls-cert and --tls-key go together");
    o.facilityPath = parser.isSet(QStringLiteral("facility"))
        ? parser.value(QStringLiteral("facility"))
        : defaultFacility();
    o.demoDriver = parser.isSet(QStringLiteral("demo-driver"));
    if (parser.isSet(QStringLiteral("clock-start"))) {
        o.clockStart = parseTimestamp(parser.value(QStringLiteral("clock-start")));
        // parseTimestamp yields nothing for text it cannot read.
        if (!o.clockStart)
            throw std::runtime_error(
                "--clock-start needs an ISO 8601 date-time such as 2025-03-04T08:00:00Z");
    }
    o.clockFrozen = parser.isSet(QStringLiteral("clock-frozen"));
    if (parser.isSet(QStringLiteral("clock-rate"))) {
        bool ok = false;
        o.clockRate = parser.value(QStringLiteral("clock-rate")).toDouble(&ok);
        // Written as a negated range test so that NaN also fails.
        if (!ok || !(o.clockRate > 0 && o.clockRate <= 3600))
            throw std::runtime_error("--clock-rate needs a number above 0 and at most 3600");
    }
    // Only the ping interval and time-out come from the command line; maxPayload keeps its
    // default.
    o.realtime.pingIntervalMs
        = positive(parser, QStringLiteral("ping-interval"), o.realtime.pingIntervalMs);
    o.realtime.pingTimeoutMs
        = positive(parser, QStringLiteral("ping-timeout"), o.realtime.pingTimeoutMs);
    // Set only when given; otherwise the engine keeps its own password.
    if (parser.isSet(QStringLiteral("device-password")))
        o.devicePassword = parser.value(QStringLiteral("device-password"));
    return o;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrolan-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Facility simulator: a call server for demos and tests."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("listen"), QStringLiteral("Address and port; port 0 picks a free one."),
            QStringLiteral("HOST:PORT") },
        { QStringLiteral("base-path"),
            QStringLiteral("Path prefix of the API, also the realtime namespace."),
            QStringLiteral("PATH") },
        { QStringLiteral("tls-cert"),
            QStringLiteral("PEM certificate (chain): serve HTTPS and WSS."),
            QStringLiteral("FILE") },
        { QStringLiteral("tls-key"), QStringLiteral("PEM private key of the certificate."),
            QStringLiteral("FILE") },
        { QStringLiteral("facility"), QStringLiteral("Facility file (default: the demo plant)."),
            QStringLiteral("FILE") },
        { QStringLiteral("demo-driver"), QStringLiteral("A forklift that works calls by itself.") },
        { QStringLiteral("clock-start"), QStringLiteral("Start the clock at this instant."),
            QStringLiteral("ISO8601") },
        { QStringLiteral("clock-frozen"),
            QStringLiteral("Hold the clock still; /sim/clock moves it.") },
        { QStringLiteral("clock-rate"),
            QStringLiteral("Simulated seconds a real second (the demo driver keeps pace)."),
            QStringLiteral("RATE") },
        { QStringLiteral("ping-interval"), QStringLiteral("Realtime ping interval."),
            QStringLiteral("MS") },
        { QStringLiteral("ping-timeout"), QStringLiteral("Realtime ping time-out."),
            QStringLiteral("MS") },
        { QStringLiteral("device-password"),
            QStringLiteral("Use this device password instead of a random one."),
            QStringLiteral("TEXT") },
    });
    // Handles --help itself and exits on unknown options before anything starts.
    parser.process(app);

    try {
        // The server lives inside the try block, so it stays alive while the event loop runs
        // below.
        SimServer server(readOptions(parser));
        server.start();
        const QUrl address = server.address();
        QUrl control = address;
        // The control URL keeps scheme, host and port but replaces the base path with /sim/,
        // because the control API ignores the base path.
        control.setPath(QStringLiteral("/sim/"));
        // "ready" comes last and std::endl flushes, so a process reading stdout has every line by
        // the time it sees "ready".
        std::cout << "address: " << address.toString().toStdString() << '\n'
                  << "port: " << server.port() << '\n'
                  << "namespace: " << server.realtime().options().nameSpace.toStdString() << '\n'
                  << "facility-code: " << server.engine().facility().code.toStdString() << '\n'
                  << "device-password: " << server.engine().devicePassword().toStdString() << '\n'
                  << "control: " << control.toString().toStdString() << '\n'
                  << "ready" << std::endl;
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << "kestrolan-sim: " << e.what() << std::endl;
        // Every startup failure, whether bad options, a bad facility or failing to listen, gives
        // exit code 2.
        return 2;
    }
}
