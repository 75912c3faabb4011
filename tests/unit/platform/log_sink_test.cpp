/*
 * Tests the log sink and its file. It covers which categories and levels reach the file, that
 * lines logged before the folder is known come first, that critical lines are written at once, and
 * the ring of recent warnings. It also covers line format, size-based rotation, where the log
 * folder lies, and how write failures are reported. A capturing message handler stands in for
 * stderr, so each test can check that messages still reach the handler the sink found in place.
 * CapturedOutput is always made before the LogSink, so the sink finds capture installed, and it is
 * destroyed after the sink.
 */
#include "platform/log_file.h"
#include "platform/log_folder.h"
#include "platform/log_sink.h"
#include "test_runner.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace kestrolan;
using namespace std::chrono_literals;

namespace {

// What reached the handler that was there before the sink: stderr's, in the program.
struct Passed {
    QString category;
    QtMsgType type;
    QString text;
};
// Guards passed, since Qt may call a message handler on whichever thread logs.
std::mutex passedMutex;
std::vector<Passed> passed;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(passedMutex);
    // context.category can be null, and such a message is stored under an empty name.
    passed.push_back({ QString::fromUtf8(context.category ? context.category : ""), type, text });
}

// Puts `capture` in place of the test framework's handler for one test.
struct CapturedOutput {
    // Installs capture and keeps the handler it replaces. The list outlives each CapturedOutput,
    // so it is cleared here to drop what earlier tests left.
    CapturedOutput()
        : framework(qInstallMessageHandler(&capture))
    {
        const std::lock_guard lock(passedMutex);
        passed.clear();
    }
    // Puts the saved handler back, so later messages go to the test framework again.
    ~CapturedOutput() { qInstallMessageHandler(framework); }
    std::vector<Passed> fromCategory(const QString& category) const
    {
        const std::lock_guard lock(passedMutex);
        std::vector<Passed> found;
        for (const Passed& item : passed) {
            if (item.category == category)
                found.push_back(item);
        }
        return found;
    }
    bool saw(const QString& text) const
    {
        const std::lock_guard lock(passedMutex);
        return std::any_of(
            passed.begin(), passed.end(), [&](const Passed& item) { return item.text == text; });
    }
    QtMessageHandler framework;
};

// A missing or unreadable file gives no lines, which the rows that expect nothing in the file rely
// on. Empty parts are skipped so the final newline adds no line.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString logPath(const QString& folder)
{
    return QDir(folder).filePath(LogFile::fileName());
}

LogEntry entry(const QString& text)
{
    // Builds an info entry in kestrolan.test stamped with the current time, for tests that drive
    // LogFile directly without a sink.
    return { std::chrono::system_clock::now(), QtInfoMsg, QStringLiteral("kestrolan.test"), text };
}

void say(const QLoggingCategory& category, QtMsgType type, const QString& text)
{
    switch (type) {
    case QtDebugMsg:
        qCDebug(category).noquote() << text;
        return;
    case QtInfoMsg:
        qCInfo(category).noquote() << text;
        return;
    case QtWarningMsg:
        qCWarning(category).noquote() << text;
        return;
    case QtCriticalMsg:
        qCCritical(category).noquote() << text;
        return;
    // A fatal message would end the whole run, so that level fails the test instead.
    case QtFatalMsg:
        break;
    }
    QFAIL("no fatal message in a test");
}

} // namespace

class LogSinkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatReachesTheFile_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("inFile");
        QTest::newRow("own info") << QByteArray("kestrolan.api") << int(QtInfoMsg) << true;
        QTest::newRow("own warning") << QByteArray("kestrolan.calls") << int(QtWarningMsg) << true;
        QTest::newRow("own critical")
            << QByteArray("kestrolan.cards") << int(QtCriticalMsg) << true;
        // The category is enabled for debug below, so this row shows that the file leaves out
        // debug lines by their level, not because the category was off.
        QTest::newRow("own debug, turned on")
            << QByteArray("kestrolan.ui") << int(QtDebugMsg) << false;
        QTest::newRow("Qt's own warning")
            << QByteArray("qt.network.ssl") << int(QtWarningMsg) << false;
        // Sharing the first letters with the project's categories is not enough to reach the file.
        QTest::newRow("a name that only starts alike")
            << QByteArray("kestrolanish") << int(QtWarningMsg) << false;
        QTest::newRow("the default category")
            << QByteArray("default") << int(QtWarningMsg) << false;
    }

    // Every message still goes where it went before the sink, whether the file takes it or not.
    void whatReachesTheFile()
    {
        QFETCH(QByteArray, category);
        QFETCH(int, type);
        QFETCH(bool, inFile);
        QTemporaryDir folder;
        CapturedOutput output;
        // Enabled from debug upward, so even the debug row's message is emitted and reaches the
        // captured handler.
        const QLoggingCategory logging(category.constData(), QtDebugMsg);
        const QString text = QStringLiteral("message of %1").arg(QString::fromUtf8(category));
        {
            // The sink lives only in this scope, so it has flushed and is gone before the file is
            // read.
            LogSink sink;
            sink.writeTo(folder.path());
            say(logging, QtMsgType(type), text);
            QVERIFY(sink.flush(5s));
        }
        const QStringList lines = linesOf(logPath(folder.path()));
        QCOMPARE(lines.size(), inFile ? 1 : 0);
        if (inFile)
            QVERIFY2(
                lines.first().endsWith(QString::fromUtf8(category) + QStringLiteral(": ") + text),
                qPrintable(lines.first()));
        QVERIFY(output.saw(text));
    }

    // The run's first line is logged before this copy knows it may write the file.
    void linesBeforeTheFileComeFirst()
    {
        QTemporaryDir folder;
        CapturedOutput output;
        const QLoggingCategory logging("kestrolan.test");
        LogSink sink;
        // These lines are logged before writeTo, while the sink has no folder yet. They must still
        // reach the file first and in their order.
        qCInfo(logging) << "first";
        qCWarning(logging) << "second";
        sink.writeTo(folder.path());
        qCInfo(logging) << "third";
        QVERIFY(sink.flush(5s));
        const QStringList lines = linesOf(logPath(folder.path()));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(QStringLiteral("info kestrolan.test: first")));
        QVERIFY(lines[1].endsWith(QStringLiteral("warning kestrolan.test: second")));
        QVERIFY(lines[2].endsWith(QStringLiteral("info kestrolan.test: third")));
        QCOMPARE(sink.folder(), folder.path());
    }

    // A warning that ends the program is on the disk before the program goes on.
    void aCriticalMessageIsWrittenAtOnce()
    {
        QTemporaryDir folder;
        CapturedOutput output;
        const QLoggingCategory logging("kestrolan.test");
        LogSink sink;
        sink.writeTo(folder.path());
        qCCritical(logging) << "the last words";
        // No flush is called here: the line must be on disk as soon as qCCritical returns.
        const QStringList lines = linesOf(logPath(folder.path()));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral("critical kestrolan.test: the last words")));
    }

    void theRingKeepsTheLatestWarnings()
    {
        CapturedOutput output;
        const QLoggingCategory logging("kestrolan.test");
        LogSink sink;
        // Five more rounds than the ring holds, so the first five warnings must have been pushed
        // out.
        const int total = LogSink::keptWarnings + 5;
        for (int number = 0; number < total; ++number) {
            // Infos are interleaved to show that they never enter the ring. Odd numbers are logged
            // as critical and even ones as warning, and both kinds are kept.
            qCInfo(logging).noquote() << "info" << number;
            if (number % 2)
                qCCritical(logging).noquote() << "warning" << number;
            else
                qCWarning(logging).noquote() << "warning" << number;
        }
        const std::vector<LogEntry> kept = sink.recentWarnings();
        QCOMPARE(int(kept.size()), LogSink::keptWarnings);
        for (int index = 0; index < LogSink::keptWarnings; ++index) {
            // The ring holds the newest keptWarnings entries, oldest first, so kept[0] is warning
            // 5, kept[1] is warning 6, and so on.
            const int number = total - LogSink::keptWarnings + index;
            QCOMPARE(kept[index].text, QStringLiteral("warning %1").arg(number));
            QCOMPARE(kept[index].type, number % 2 ? QtCriticalMsg : QtWarningMsg);
            QCOMPARE(kept[index].category, QStringLiteral("kestrolan.test"));
        }
        QVERIFY(std::is_sorted(kept.begin(), kept.end(),
            [](const LogEntry& a, const LogEntry& b) { return a.time < b.time; }));
    }

    void continuationLinesAreIndented()
    {
        const LogEntry entry { std::chrono::system_clock::now(), QtWarningMsg,
            QStringLiteral("kestrolan.api"), QStringLiteral("one\ntwo") };
        const QStringList lines = logLine(entry).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral(" warning kestrolan.api: one")));
        // A later line of a multi-line message carries no time or category, only four spaces of
        // indent.
        QCOMPARE(lines[1], QStringLiteral("    two"));
        // Local time with its offset: 2026-12-17T23:01:02.123+01:00 or ...Z.
        const QDateTime time
            = QDateTime::fromString(lines[0].section(u' ', 0, 0), Qt::ISODateWithMs);
        // The first space-separated field must parse as a time with milliseconds within a minute
        // of now.
        QVERIFY2(time.isValid(), qPrintable(lines[0]));
        QVERIFY(qAbs(time.msecsTo(QDateTime::currentDateTime())) < 60000);
    }

    void rotationKeepsTheNewestLines_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("five files") << 5;
        QTest::newRow("two files") << 2;
    }

    void rotationKeepsTheNewestLines()
    {
        QFETCH(int, files);
        QTemporaryDir folder;
        const qint64 limit = 500;
        const int total = 100;
        const auto text = [](int number) {
            // Numbers are padded to three digits so every message has the same length, and
            // lineBytes fits each line.
            return QStringLiteral("line %1 of the rotation").arg(number, 3, 10, QLatin1Char('0'));
        };
        // One line's bytes plus its newline, used to check how full the rotated files are.
        const qint64 lineBytes = logLine(entry(text(0))).toUtf8().size() + 1;
        {
            // Each file may hold at most 500 bytes and there are `files` files. The log is flushed
            // and destroyed before the files are examined.
            LogFile log(folder.path(), { limit, files, 4000 }, {});
            for (int number = 0; number < total; ++number)
                log.append(entry(text(number)));
            QVERIFY(log.flush(5s));
        }
        const QString path = logPath(folder.path());
        QStringList kept;
        // Files are read from the highest suffix, the oldest, down to the bare name, so kept ends
        // up in logging order.
        for (int number = files - 1; number >= 0; --number) {
            const QString name = number ? path + QStringLiteral(".%1").arg(number) : path;
            QVERIFY2(QFile::exists(name), qPrintable(name));
            QVERIFY(QFileInfo(name).size() <= limit);
            kept += linesOf(name);
        }
        // No file exists beyond the last allowed suffix, and nothing else is in the folder.
        QVERIFY(!QFile::exists(path + QStringLiteral(".%1").arg(files)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), files);
        // The newest lines, in order, without a gap.
        QVERIFY(kept.size() >= (files - 1) * int(limit / lineBytes));
        for (int index = 0; index < kept.size(); ++index) {
            const int number = total - int(kept.size()) + index;
            QVERIFY2(kept[index].endsWith(QStringLiteral("info kestrolan.test: ") + text(number)),
                qPrintable(kept[index]));
        }
    }

    void theFolderFollowsTheStateHome_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        const QString home = QDir::homePath();
        // A trailing slash on the state home does not produce a doubled slash.
        QTest::newRow("set") << QByteArray("/srv/state/")
                             << QStringLiteral("/srv/state/kestrolan/logs");
        // qputenv with an empty value sets the variable to empty, and that is treated like no
        // state home at all.
        QTest::newRow("unset") << QByteArray()
                               << home + QStringLiteral("/.local/state/kestrolan/logs");
        QTest::newRow("relative, so ignored")
            << QByteArray("state") << home + QStringLiteral("/.local/state/kestrolan/logs");
    }

    void theFolderFollowsTheStateHome()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        // The variable is saved and put back afterwards, so later tests see the environment they
        // started with.
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(logFolder(), folder);
        if (wasSet)
            qputenv("XDG_STATE_HOME", before);
        else
            qunsetenv("XDG_STATE_HOME");
    }

    void troubleIsOneWarning_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the folder cannot be made") << QStringLiteral("blocked");
        QTest::newRow("the disk is full") << QStringLiteral("full");
    }

    // The program goes on; stderr hears once, and so does the diagnostics page.
    void troubleIsOneWarning()
    {
        QFETCH(QString, where);
        QTemporaryDir scratch;
        QString folder = scratch.filePath(QStringLiteral("logs"));
        if (where == QLatin1String("blocked")) {
            // A plain file stands where a directory must be, so the logs folder under it cannot be
            // made.
            QFile blocker(scratch.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = blocker.fileName() + QStringLiteral("/logs");
        } else {
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("No /dev/full to stand for a full disk");
            QVERIFY(QDir().mkpath(folder));
            // The log file is a link to /dev/full, so every write fails as on a full disk.
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), logPath(folder)));
        }
        CapturedOutput output;
        const QLoggingCategory logging("kestrolan.test");
        LogSink sink;
        sink.writeTo(folder);
        // Three rounds of failing writes show that the trouble is reported once, not once per
        // failure.
        for (int round = 0; round < 3; ++round) {
            qCWarning(logging) << "round" << round;
            QVERIFY(sink.flush(5s));
        }
        // The sink reports its own trouble in the kestrolan.log category, and the report must name
        // the folder in native form.
        const std::vector<Passed> trouble = output.fromCategory(QStringLiteral("kestrolan.log"));
        QCOMPARE(int(trouble.size()), 1);
        QCOMPARE(trouble[0].type, QtWarningMsg);
        QVERIFY2(trouble[0].text.contains(QDir::toNativeSeparators(folder)),
            qPrintable(trouble[0].text));
        const std::vector<LogEntry> kept = sink.recentWarnings();
        // The same warning also lands in the ring of recent warnings.
        QVERIFY(std::any_of(kept.begin(), kept.end(), [&](const LogEntry& entry) {
            return entry.category == QLatin1String("kestrolan.log")
                && entry.text == trouble[0].text;
        }));
        // The failing file does not stop messages from reaching the previous handler.
        QVERIFY(output.saw(QStringLiteral("round 2")));
    }

    // Lines that found no room in the queue or on the disk leave a mark where they are missing.
    void aGapIsMarked()
    {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("logs"));
        // A regular file sits at the folder's path, so creating the folder fails.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        int troubles = 0;
        // Default options are used, and the callback counts the troubles the log reports.
        LogFile log(folder, {}, [&troubles](const QString&) { ++troubles; });
        log.append(entry(QStringLiteral("lost")));
        QVERIFY(log.flush(5s));
        QCOMPARE(troubles, 1);
        // With the file gone, the folder can be made. The next write succeeds, preceded by a
        // marker for the one line that was lost.
        QVERIFY(blocker.remove());
        log.append(entry(QStringLiteral("kept")));
        QVERIFY(log.flush(5s));
        const QStringList lines = linesOf(logPath(folder));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("(lines missing here: 1)"));
        QVERIFY(lines[1].endsWith(QStringLiteral(": kept")));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(LogSinkTest)
#include "log_sink_test.moc"
