/*
 * Writes log entries to a rotating file on a background thread. append queues entries under a
 * mutex and counts them instead once the queue is full. The writer swaps out the whole queue, then
 * formats and writes it unlocked. flush waits until the writer's count reaches what was appended.
 * The LogFile and the thread share one State through shared_ptr, so a thread detached on a hung
 * disk keeps it alive.
 */
#include "platform/log_file.h"

#include <QDir>
#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace kestrolan {

namespace {

// 0 gives the live file itself, and 2 gives the path followed by ".2".
QString numbered(const QString& path, int number)
{
    return number == 0 ? path : path + QLatin1Char('.') + QString::number(number);
}

} // namespace

// Shared with the writer's thread, which may outlive the `LogFile` when the disk hangs.
struct LogFile::State {
    State(QString folder, Limits limits, std::function<void(const QString&)> onTrouble)
        : folder(std::move(folder))
        , path(QDir(this->folder).filePath(fileName()))
        , limits(limits)
        , onTrouble(std::move(onTrouble))
    {
    }

    void run();
    // Writes one batch; false when the disk did not take all of it.
    bool write(const std::deque<QByteArray>& lines);
    bool open();
    bool rotate();
    void trouble(const QString& what);

    const QString folder;
    const QString path;
    const Limits limits;
    const std::function<void(const QString&)> onTrouble;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<LogEntry> queue;
    // appended counts queued entries and written counts entries the writer is done with, whether
    // or not the disk took them. dropped counts entries refused since the last batch.
    quint64 appended = 0;
    quint64 written = 0;
    quint64 dropped = 0;
    bool stopping = false;
    bool done = false;

    // Apart from the queue's, so that whoever hears of trouble may append meanwhile.
    std::mutex troubleMutex;
    // Set when the owner went without waiting for this thread: nobody hears of trouble.
    bool abandoned = false;

    // Only the writer's thread touches these.
    QFile file;
    // Set at the first failure and cleared by the next full write, so onTrouble hears once per run
    // of failures.
    bool troubled = false;
    // Lines lost to drops or failed writes. They are shown as a gap marker before the next batch
    // and reset once a batch is written.
    quint64 lost = 0;
};

void LogFile::State::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        // Wakes on new entries or on stop. A stop with entries still queued writes them first,
        // because the loop ends only on an empty queue.
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            break;
        std::deque<LogEntry> entries;
        entries.swap(queue);
        // The drop count is taken under the lock, so no drop is counted twice or missed.
        lost += std::exchange(dropped, 0);
        // Unlocked while formatting and writing, so append never waits on the disk.
        lock.unlock();
        const std::size_t count = entries.size();
        std::deque<QByteArray> batch;
        for (const LogEntry& entry : entries)
            batch.push_back(logLine(entry).toUtf8() + '\n');
        // Whoever reads the file later must see the gap.
        if (lost > 0)
            batch.push_front(QByteArrayLiteral("(lines missing here: ") + QByteArray::number(lost)
                + QByteArrayLiteral(")\n"));
        if (write(batch)) {
            troubled = false;
            lost = 0;
        } else {
            // The failed batch counts as lost, so the marker before the next successful batch
            // covers these lines too.
            lost += count;
        }
        lock.lock();
        // Counted even when lost, so flush returns once the writer is past the entries, not only
        // once the disk took them.
        written += count;
        wake.notify_all();
    }
    file.close();
    // Set with the lock still held, which the destructor's wait relies on.
    done = true;
    wake.notify_all();
}

bool LogFile::State::write(const std::deque<QByteArray>& lines)
{
    if (!open())
        return false;
    for (const QByteArray& line : lines) {
        // Only a non-empty file is rotated, so a line longer than fileBytes goes into a fresh file
        // instead of rotating forever. For example, with 1048576 bytes allowed, a file at 1048000
        // meeting a 1000-byte line rotates first.
        if (file.size() > 0 && file.size() + line.size() > limits.fileBytes && !rotate())
            return false;
        if (file.write(line) != line.size()) {
            trouble(QStringLiteral("The log file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
            // Closing makes the next batch reopen the file, so a disk that recovers is used again.
            file.close();
            return false;
        }
    }
    if (!file.flush()) {
        trouble(QStringLiteral("The log file %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        file.close();
        return false;
    }
    return true;
}

bool LogFile::State::open()
{
    if (file.isOpen())
        return true;
    // The folder is made again on each open, so a deleted log folder comes back with the next
    // batch.
    if (!QDir().mkpath(folder)) {
        trouble(QStringLiteral("The log folder %1 cannot be made")
                    .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        trouble(QStringLiteral("The log file %1 cannot be opened: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool LogFile::State::rotate()
{
    file.close();
    // From the oldest down, so that no rename meets a file in its way (Windows refuses that).
    QFile::remove(numbered(path, limits.files - 1));
    // For example, with files = 5: .4 is removed first, then .3 becomes .4, .2 becomes .3, .1
    // becomes .2 and the live file becomes .1.
    for (int number = limits.files - 2; number >= 0; --number)
        QFile::rename(numbered(path, number), numbered(path, number + 1));
    // With one file the first remove already took the live file; below one no rename moves it, so
    // it is removed here.
    if (limits.files <= 1)
        QFile::remove(path);
    // Opening in append mode creates an empty live file after the renames.
    return open();
}

void LogFile::State::trouble(const QString& what)
{
    // Only the first failure in a row is reported; a successful batch clears the flag.
    if (std::exchange(troubled, true))
        return;
    // Held during the call, so the destructor's abandoned flag either is seen here or waits for
    // the call to end.
    const std::lock_guard lock(troubleMutex);
    if (!abandoned && onTrouble)
        onTrouble(what);
}

LogFile::LogFile(QString folder, Limits limits, std::function<void(const QString&)> onTrouble)
    : m_folder(folder)
    , m_state(std::make_shared<State>(std::move(folder), limits, std::move(onTrouble)))
    , m_writer([state = m_state] { state->run(); })
{
}

LogFile::~LogFile()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopping = true;
    m_state->wake.notify_all();
    // Gives the writer one second to drain the queue and close the file.
    const bool finished
        = m_state->wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_state->done; });
    lock.unlock();
    if (!finished) {
        const std::lock_guard troubleLock(m_state->troubleMutex);
        // Under troubleMutex, so an onTrouble call in progress finishes before the owner leaves,
        // and none starts afterwards.
        m_state->abandoned = true;
    }
    // A detached writer keeps the state alive through its own shared_ptr and may go on writing.
    if (finished)
        m_writer.join();
    else
        m_writer.detach();
}

QString LogFile::fileName()
{
    return QStringLiteral("kestrolan.log");
}

void LogFile::append(LogEntry entry)
{
    const std::lock_guard lock(m_state->mutex);
    // At the limit the entry is dropped and counted. For example, with queuedLines 4000, the
    // 4001st pending entry is lost and later marked as a gap.
    if (m_state->queue.size() >= std::size_t(m_state->limits.queuedLines)) {
        ++m_state->dropped;
        return;
    }
    m_state->queue.push_back(std::move(entry));
    ++m_state->appended;
    m_state->wake.notify_all();
}

bool LogFile::flush(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_state->mutex);
    // The target is fixed now, so entries appended during the wait do not extend it. The result is
    // false on timeout.
    const quint64 target = m_state->appended;
    return m_state->wake.wait_for(
        lock, limit, [this, target] { return m_state->written >= target; });
}

} // namespace kestrolan
