/*
 * Keeps secrets in two ways. One runs qtkeychain jobs to completion through a single coroutine
 * helper and turns every error except a missing entry into StoreError. The other is a hash map for
 * tests, where counters make the next reads, writes or removes fail.
 */
#include "platform/key_store.h"

#include "errors/errors.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace kestrolan {

namespace {

const QString service = QStringLiteral("Kestrolan");

template <typename JobType>
QCoro::Task<std::unique_ptr<JobType>> finished(std::unique_ptr<JobType> job, QString key)
{
    // The unique_ptr owns the job, so the job must not delete itself once it finishes.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    // Resumes only after the job's finished signal, so error() and textData() are final when the
    // caller reads them.
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    co_return job;
}

[[noreturn]] void fail(const QKeychain::Job& job)
{
    throw StoreError(QStringLiteral("The secure key store failed: ") + job.errorString());
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    auto job = co_await finished(std::make_unique<QKeychain::ReadPasswordJob>(service), key);
    // A missing entry is an ordinary answer, not a failure, so the caller gets nullopt instead of
    // an exception.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString value)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
    job->setTextData(value);
    job = co_await finished(std::move(job), key);
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> KeychainStore::remove(QString key)
{
    auto job = co_await finished(std::make_unique<QKeychain::DeletePasswordJob>(service), key);
    // Removing a key that is not there counts as success, so a second remove of the same key does
    // not throw.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}

namespace {

void failIfDue(int& failing)
{
    // Each call made while the counter is above zero uses one up. For example, failingReads = 2
    // makes the next two reads throw and the third succeed.
    if (failing > 0) {
        --failing;
        throw StoreError(QStringLiteral("The key store is locked"));
    }
}

} // namespace

QCoro::Task<std::optional<QString>> MemoryKeyStore::read(QString key)
{
    failIfDue(failingReads);
    const auto found = values.constFind(key);
    co_return found == values.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> MemoryKeyStore::write(QString key, QString value)
{
    failIfDue(failingWrites);
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryKeyStore::remove(QString key)
{
    failIfDue(failingRemoves);
    values.remove(key);
    co_return;
}

} // namespace kestrolan
