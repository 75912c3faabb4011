/*
 * Reads, writes and removes the device token under one fixed key-store entry, each returning the
 * key store's own task.
 */
#include "session/session.h"

#include "platform/key_store.h"

namespace kestrolan {

namespace {
const QString tokenKey = QStringLiteral("device_token");
}

QCoro::Task<std::optional<QString>> Session::load()
{
    return m_store.read(tokenKey);
}

QCoro::Task<> Session::save(QString token)
{
    return m_store.write(tokenKey, token);
}

QCoro::Task<> Session::clear()
{
    return m_store.remove(tokenKey);
}

} // namespace kestrolan
