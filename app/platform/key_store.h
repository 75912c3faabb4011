#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace kestrolan {

// The secure key store. Failures other than a missing entry throw `StoreError`.
class KeyStore {
public:
    virtual ~KeyStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The system's credential store through qtkeychain (Windows Credential Manager, the Secret
// Service elsewhere), service "Kestrolan". There is no fallback to a plain file: a device
// without a working store cannot keep its token.
class KeychainStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

// For tests.
class MemoryKeyStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> values;
    // How many of the next operations of each kind fail with `StoreError`, as a locked or
    // broken system store does.
    int failingReads = 0;
    int failingWrites = 0;
    int failingRemoves = 0;
};

} // namespace kestrolan
