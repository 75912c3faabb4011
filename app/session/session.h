#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kestrolan {

class KeyStore;

// The device token, kept only in the secure key store under `device_token`.
class Session {
public:
    explicit Session(KeyStore& store)
        : m_store(store)
    {
    }

    QCoro::Task<std::optional<QString>> load();
    QCoro::Task<> save(QString token);
    QCoro::Task<> clear();

private:
    KeyStore& m_store;
};

} // namespace kestrolan
