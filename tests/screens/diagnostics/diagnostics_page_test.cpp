/*
 * Tests a diagnostics page that builds its rows from a callable returning a snapshot of device and
 * connection state. The checks are: each named AboutRow shows the text expected for a given
 * snapshot; the page calls its source again by itself while open; warnings appear newest first as
 * plain text, with a placeholder when there are none; and every row fits its width in five
 * languages and two window shapes. The helpers build times on one fixed local day, make a working
 * forklift snapshot and warning entries, and read rows and warning labels back by object name. The
 * locale is set to English before each test and to C after it, so expected texts are English.
 */
#include "l10n/app_localizations.h"
#include "screens/about/about_screen.h"
#include "screens/diagnostics/diagnostics_page.h"
#include "test_runner.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace kestrolan;
using namespace std::chrono_literals;

// Registering the snapshot type lets QTest::addColumn and QFETCH carry whole snapshots as
// data-driven values.
Q_DECLARE_METATYPE(kestrolan::DiagnosticsSnapshot)

namespace {

// 2026-12-17 09:30:00 local time.
Clock::TimePoint at(int hour, int minute, int second = 0)
{
    // The instant is built from local wall-clock time, so the page must format it back in the same
    // zone; for example, at(9, 30, 5) is expected to show as "... 09:30:05".
    const QDateTime local(QDate(2026, 12, 17), QTime(hour, minute, second));
    // Milliseconds since the epoch become the Clock time point; no test needs finer precision.
    return Clock::TimePoint(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

// A forklift that has been working a while, as a support call finds it.
DiagnosticsSnapshot working()
{
    // Every field the value rows check is set here, so rows built from working() show real values
    // rather than fallbacks such as "Never".
    DiagnosticsSnapshot snapshot;
    snapshot.kind = DeviceKind::forklift;
    snapshot.deviceName = QStringLiteral("Truck 7");
    snapshot.deviceId = QStringLiteral("dev-7f3a");
    snapshot.server = QStringLiteral("https://calls.plant.example:8443");
    snapshot.serverSource = ServerConfig::Source::installed;
    snapshot.apiAnswers = true;
    snapshot.lastAnswer = at(9, 30, 5);
    snapshot.channelUp = true;
    snapshot.channelSince = at(7, 2);
    snapshot.lastList = at(9, 30, 4);
    snapshot.logFolder = QStringLiteral("/home/driver/.local/state/kestrolan/logs");
    return snapshot;
}

// Builds a warning-level entry under the realtime category; the page shows its time and category
// on one line and the text below it.
LogEntry warning(Clock::TimePoint time, const QString& text)
{
    return { time, QtWarningMsg, QStringLiteral("kestrolan.realtime"), text };
}

QString row(const DiagnosticsPage& page, const QString& name)
{
    // A missing row yields a marker string that contains its name instead of dereferencing null,
    // so a failed QCOMPARE names the absent row.
    const auto* found = page.findChild<AboutRow*>(name);
    return found ? found->value() : QStringLiteral("<no row %1>").arg(name);
}

QStringList warningsShown(const DiagnosticsPage& page)
{
    QStringList texts;
    // Labels are gathered in child order, which the ordering test reads as display order.
    for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("diagWarning")))
        texts.append(label->text());
    return texts;
}

} // namespace

class DiagnosticsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // English for every test, so the expected strings match.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    // Restoring C keeps the per-row language set in everyLineFits from reaching later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void showsWhatTheSourceSays_data()
    {
        QTest::addColumn<DiagnosticsSnapshot>("snapshot");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("value");
        // One working snapshot serves every row that checks a real value.
        const DiagnosticsSnapshot normal = working();
        QTest::newRow("kind") << normal << "diagKindRow"
                              << "Forklift";
        QTest::newRow("name") << normal << "diagNameRow"
                              << "Truck 7";
        QTest::newRow("id") << normal << "diagIdRow"
                            << "dev-7f3a";
        QTest::newRow("server in full") << normal << "diagServerRow"
                                        << "https://calls.plant.example:8443";
        QTest::newRow("from server.txt") << normal << "diagServerSourceRow"
                                         << "server.txt";
        QTest::newRow("answering") << normal << "diagApiRow"
                                   << "Answers";
        QTest::newRow("last answer") << normal << "diagLastAnswerRow"
                                     << "2026-12-17 09:30:05";
        QTest::newRow("channel up") << normal << "diagChannelRow"
                                    << "Connected";
        QTest::newRow("up since") << normal << "diagChannelSinceRow"
                                  << "2026-12-17 07:02:00";
        QTest::newRow("last list") << normal << "diagLastListRow"
                                   << "2026-12-17 09:30:04";
        QTest::newRow("log folder")
            << normal << "diagLogFolderRow" << QDir::toNativeSeparators(normal.logFolder);
        // The expected version text comes from appVersionText(), so the row is compared with the
        // app's own version rather than a fixed string.
        QTest::newRow("version") << normal << "diagVersionRow" << appVersionText();

        // A default snapshot with only a server set is unpaired and has asked and received
        // nothing, so each row shows its fallback text; an em dash stands where a value is absent.
        DiagnosticsSnapshot fresh;
        fresh.server = QStringLiteral("https://cloud.example");
        QTest::newRow("unpaired") << fresh << "diagKindRow"
                                  << "Not set up";
        QTest::newRow("no name") << fresh << "diagNameRow"
                                 << "\u2014";
        QTest::newRow("not asked") << fresh << "diagApiRow"
                                   << "Not asked yet";
        QTest::newRow("never answered") << fresh << "diagLastAnswerRow"
                                        << "Never";
        QTest::newRow("channel never up") << fresh << "diagChannelSinceRow"
                                          << "\u2014";
        QTest::newRow("no list") << fresh << "diagLastListRow"
                                 << "Never";
        QTest::newRow("built-in address") << fresh << "diagServerSourceRow"
                                          << "Built-in default";
        QTest::newRow("no log file") << fresh << "diagLogFolderRow"
                                     << "Not written";

        // A working snapshot with the API and channel down and the address from saved settings;
        // the last answer time must still be shown after answers stop.
        DiagnosticsSnapshot silent = working();
        silent.apiAnswers = false;
        silent.channelUp = false;
        silent.serverSource = ServerConfig::Source::saved;
        QTest::newRow("silent") << silent << "diagApiRow"
                                << "No answer";
        QTest::newRow("silent, last answer kept") << silent << "diagLastAnswerRow"
                                                  << "2026-12-17 09:30:05";
        QTest::newRow("channel down") << silent << "diagChannelRow"
                                      << "Not connected";
        QTest::newRow("saved address") << silent << "diagServerSourceRow"
                                       << "Saved setting";
    }

    void showsWhatTheSourceSays()
    {
        QFETCH(DiagnosticsSnapshot, snapshot);
        QFETCH(QString, row);
        QFETCH(QString, value);
        // Capturing the snapshot by value keeps the source fixed for the page's whole life.
        const DiagnosticsPage page([snapshot] { return snapshot; });
        QCOMPARE(::row(page, row), value);
    }

    void readsTheSourceAnewWhileOpen()
    {
        DiagnosticsSnapshot now = working();
        // Counts calls to the source, so the test can detect a read made after construction.
        int reads = 0;
        DiagnosticsPage page([&] {
            ++reads;
            return now;
        });
        // Reads made during construction are excluded; only later reads count as the page
        // refreshing itself.
        const int first = reads;
        now.channelUp = false;
        now.warnings = { warning(at(9, 31), QStringLiteral("The channel is down")) };
        // No refresh() is called here: the page must call its source again by itself within 2000
        // ms.
        QTRY_VERIFY_WITH_TIMEOUT(reads > first, 2000);
        QCOMPARE(row(page, QStringLiteral("diagChannelRow")), QStringLiteral("Not connected"));
        QCOMPARE(warningsShown(page).size(), 1);
    }

    void warningsComeNewestFirst()
    {
        DiagnosticsSnapshot now = working();
        DiagnosticsPage page([&] { return now; });
        // With no warnings in the working snapshot the placeholder must exist and be visible; it
        // is dereferenced without a null check.
        const auto* none = page.findChild<QLabel*>(QStringLiteral("diagNoWarnings"));
        QVERIFY(!none->isHidden());
        QCOMPARE(none->text(), QStringLiteral("No warnings"));

        // Warnings are given oldest first and the page must reverse them; the second one contains
        // markup that must not be rendered.
        now.warnings = { warning(at(8, 0), QStringLiteral("first")),
            warning(at(8, 5), QStringLiteral("<b>second</b>")),
            warning(at(8, 9), QStringLiteral("third")) };
        page.refresh();
        const QStringList shown = warningsShown(page);
        QCOMPARE(shown.size(), 3);
        // Each warning reads as time, two spaces, category, a newline, then text; the 08:09 entry
        // comes first and the 08:00 entry last.
        QCOMPARE(shown[0], QStringLiteral("2026-12-17 08:09:00  kestrolan.realtime\nthird"));
        QCOMPARE(shown[2], QStringLiteral("2026-12-17 08:00:00  kestrolan.realtime\nfirst"));
        for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("diagWarning")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(none->isHidden());

        // Shrinking to one warning checks that labels left over from the previous refresh no
        // longer count as shown warnings.
        now.warnings.resize(1);
        page.refresh();
        QCOMPARE(warningsShown(page),
            QStringList { QStringLiteral("2026-12-17 08:00:00  kestrolan.realtime\nfirst") });
    }

    // Every label and value whole, in every language, upright and wide.
    void everyLineFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        // Each of five languages is checked at a portrait 800×1280 and a landscape 1280×720 size.
        for (const char* language : { "de", "en", "es", "fr", "tr" }) {
            QTest::addRow("%s upright", language)
                << QString::fromLatin1(language) << QSize(800, 1280);
            QTest::addRow("%s wide", language) << QString::fromLatin1(language) << QSize(1280, 720);
        }
    }

    void everyLineFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        // Overrides the English locale set in init for this row; cleanup restores C afterwards.
        QLocale::setDefault(QLocale(language));
        DiagnosticsSnapshot now = working();
        // A long Windows-style path stresses the width of the log folder row.
        now.logFolder
            = QStringLiteral("C:\\Users\\Schichtleitung\\AppData\\Local\\Kestrolan\\logs");
        DiagnosticsPage page([&] { return now; });
        // The page is laid out without appearing on screen; processEvents lets the layout settle
        // before sizes are read.
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(size);
        page.show();
        QCoreApplication::processEvents();
        for (const AboutRow* line : page.findChildren<AboutRow*>()) {
            // A row fits when its preferred width does not exceed the width it was given; the
            // failure message names the row and both widths.
            QVERIFY2(line->sizeHint().width() <= line->width(),
                qPrintable(QStringLiteral("%1: %2 of %3")
                               .arg(line->objectName())
                               .arg(line->sizeHint().width())
                               .arg(line->width())));
            // Every row keeps at least 48 px of height.
            QVERIFY(line->height() >= 48);
            // Laid out at the page's width: the column is 720 wide at most.
            QVERIFY(line->width() >= std::min(size.width() - 2 * 24 - 20, 700));
        }
    }
};

// The test class is declared in this source file, so its moc output is included after it.
KESTROLAN_TEST_MAIN(DiagnosticsPageTest)
#include "diagnostics_page_test.moc"
