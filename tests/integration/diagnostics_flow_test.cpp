/*
 * Walks a paired location station from About to the diagnostics page, checks each row against the
 * simulator, the saved server and the log folder, then kills the simulator and waits for the page
 * to report the API silent and the channel down, with a realtime warning. Rows are read by object
 * name through row(), and warnings are collected from the whole window.
 */
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "l10n/app_localizations.h"
#include "platform/log_sink.h"
#include "screens/about/about_screen.h"
#include "test_runner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Yields an empty string while the row does not exist yet, so polling comparisons keep retrying
// instead of dereferencing null.
QString row(const ClientDevice& device, const QString& name)
{
    const auto* found = device.find<AboutRow>(name);
    return found ? found->value() : QString();
}

// Searches from the top-level window rather than the root, collecting every label named
// diagWarning.
QStringList warnings(const ClientDevice& device)
{
    QStringList texts;
    for (const QLabel* label :
        device.root().window()->findChildren<QLabel*>(QStringLiteral("diagWarning")))
        texts.append(label->text());
    return texts;
}

} // namespace

class DiagnosticsFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opened from About on a working station, the page follows the server going away.
    void thePageFollowsTheServerGoingAway()
    {
        Simulator sim;
        QVERIFY2(!sim.address().isEmpty(), "the simulator did not start");
        QTemporaryDir folder;
        LogSink sink;
        // The sink writes into a temporary folder whose native path the log folder row must show.
        sink.writeTo(folder.path());
        ClientDevice station(
            sim.address(), pairThroughApi(sim, DeviceKind::location, "loc-press-line-1"));
        station.logSink = &sink;
        station.start();
        QVERIFY(station.runUntil([&] { return station.screen() == "locationScreen"; }, 10s));

        station.click(QStringLiteral("aboutButton"));
        QVERIFY(station.runUntil(
            [&] { return station.find<QAbstractButton>("aboutDiagnosticsButton"); }, 2s));
        station.click(QStringLiteral("aboutDiagnosticsButton"));
        QVERIFY(station.runUntil(
            [&] { return station.topPage()->objectName() == QLatin1String("diagnosticsPage"); },
            2s));
        QCOMPARE(row(station, QStringLiteral("diagKindRow")), texts().roleLocation());
        QCOMPARE(row(station, QStringLiteral("diagServerRow")), sim.address());
        QCOMPARE(row(station, QStringLiteral("diagServerSourceRow")), texts().diagSourceSaved());
        QCOMPARE(row(station, QStringLiteral("diagLogFolderRow")),
            QDir::toNativeSeparators(folder.path()));
        // These two rows are retried until they match; the rows above are compared once.
        QTRY_COMPARE(row(station, QStringLiteral("diagApiRow")), texts().diagApiAnswers());
        QTRY_COMPARE(row(station, QStringLiteral("diagChannelRow")), texts().diagChannelUp());
        QVERIFY(row(station, QStringLiteral("diagLastListRow")) != texts().diagNever());
        QVERIFY(warnings(station).isEmpty());

        // Killing the simulator makes both the API and the channel fail; the wait below polls
        // every second for up to 60 s.
        sim.kill();
        // The next refresh finds nobody; the channel's loss is the newest warning.
        QVERIFY(station.runUntil(
            [&] {
                return row(station, QStringLiteral("diagApiRow")) == texts().diagApiSilent()
                    && row(station, QStringLiteral("diagChannelRow")) == texts().diagChannelDown();
            },
            60s, 1s));
        QVERIFY(!warnings(station).isEmpty());
        // On failure, the joined warnings are printed as the message.
        QVERIFY2(warnings(station).join(u'\n').contains(QStringLiteral("kestrolan.realtime")),
            qPrintable(warnings(station).join(u'\n')));
    }
};

KESTROLAN_TEST_MAIN(DiagnosticsFlowTest)
#include "diagnostics_flow_test.moc"
