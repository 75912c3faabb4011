#include "platform/log_sink.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

namespace kestrolan {

namespace {

// The sink that the handler feeds, guarded so that no message meets a sink half destroyed.
std::mutex& installedMutex()
{
    static std::mutex mutex;
    return mutex;
}
LogSink* installed = nullptr;

constexpr char ownPrefix[] = "kestrolan.";
constexpr char ownCategory[] = "kestrolan.log";
// A warning that ends the program must reach the disk first; a disk that hangs may not hold
// the end up for long.
constexpr std::chrono::seconds lastWords { 1 };

bool isOwn(const char* category)
{
    return category && std::strncmp(category, ownPrefix, sizeof ownPrefix - 1) == 0;
}

bool isWarning(QtMsgType type)
{
    return type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
}

const char* severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        break;
    }
    return "fatal";
}

void passOn(QtMessageHandler previous, QtMsgType type, const QMessageLogContext& context,
    const QString& text)
{
    if (previous) {
        previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

QString logLine(const LogEntry& entry)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(entry.time.time_since_epoch())
            .count());
    // With the offset: a support call compares times across time zones.
    const QString time = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
    QString text = entry.text;
    text.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return QStringLiteral("%1 %2 %3: %4")
        .arg(time, QLatin1String(severity(entry.type)), entry.category, text);
}

LogSink::LogSink()
{
    const std::lock_guard lock(installedMutex());
    installed = this;
    m_previous = qInstallMessageHandler(&LogSink::handle);
}

LogSink::~LogSink()
{
    {
        const std::lock_guard lock(installedMutex());
        qInstallMessageHandler(m_previous);
        installed = nullptr;
    }
    // Not under the ring's lock: the writer may be reporting trouble into the ring.
    m_file.reset();
}

void LogSink::writeTo(const QString& folder, LogFile::Limits limits)
{
    auto file = std::make_unique<LogFile>(
        folder, limits, [this](const QString& what) { reportTrouble(what); });
    const std::lock_guard lock(m_mutex);
    for (const QString& line : m_early)
        file->append(line);
    m_early.clear();
    m_file = std::move(file);
}

QString LogSink::folder() const
{
    const std::lock_guard lock(m_mutex);
    return m_file ? m_file->folder() : QString();
}

std::vector<LogEntry> LogSink::recentWarnings() const
{
    const std::lock_guard lock(m_mutex);
    return { m_warnings.begin(), m_warnings.end() };
}

bool LogSink::flush(std::chrono::milliseconds limit)
{
    LogFile* file = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        file = m_file.get();
    }
    return !file || file->flush(limit);
}

void LogSink::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(installedMutex());
        if (LogSink* sink = installed) {
            previous = sink->m_previous;
            if (type != QtDebugMsg && isOwn(context.category)) {
                sink->take(type, context.category, text);
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    sink->flush(lastWords);
            }
        }
    }
    passOn(previous, type, context, text);
}

void LogSink::take(QtMsgType type, const char* category, const QString& text)
{
    const LogEntry entry { std::chrono::system_clock::now(), type, QString::fromUtf8(category),
        text };
    const QString line = logLine(entry);
    LogFile* file = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (isWarning(type))
            remember(entry);
        file = m_file.get();
        if (!file) {
            if (m_early.size() < std::size_t(earlyLines))
                m_early.push_back(line);
            return;
        }
    }
    // Outside the ring's lock: the writer takes that lock to report trouble.
    file->append(line);
}

void LogSink::remember(LogEntry entry)
{
    m_warnings.push_back(std::move(entry));
    if (m_warnings.size() > std::size_t(keptWarnings))
        m_warnings.pop_front();
}

void LogSink::reportTrouble(const QString& what)
{
    {
        const std::lock_guard lock(m_mutex);
        remember({ std::chrono::system_clock::now(), QtWarningMsg, QString::fromLatin1(ownCategory),
            what });
    }
    // Straight to stderr: through the handler it would be queued for the file it is about.
    const QMessageLogContext context(nullptr, 0, nullptr, ownCategory);
    passOn(m_previous, QtWarningMsg, context, what);
}

} // namespace kestrolan
