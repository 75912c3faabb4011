#include "platform/log_sink.h"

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
    for (LogEntry& entry : m_early)
        file->append(std::move(entry));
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
    LogEntry entry { std::chrono::system_clock::now(), type, QString::fromUtf8(category), text };
    LogFile* file = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (isWarning(type))
            remember(entry);
        file = m_file.get();
        if (!file) {
            if (m_early.size() < std::size_t(earlyLines))
                m_early.push_back(std::move(entry));
            return;
        }
    }
    // Outside the ring's lock: the writer takes that lock to report trouble.
    file->append(std::move(entry));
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
