/*
 * Implements the preferences store twice. The QSettings version opens a fresh store object for the
 * Kestrolan organisation and application on every call, and syncs and checks each write at once.
 * The in-memory version keeps a hash for tests, and its writes can be made to fail.
 */
#include "platform/preferences.h"

#include "errors/errors.h"

#include <QSettings>

namespace kestrolan {

namespace {

// A new object on each call, so no store object is kept between calls.
QSettings settings()
{
    return QSettings(QStringLiteral("Kestrolan"), QStringLiteral("Kestrolan"));
}

void sync(QSettings& store)
{
    store.sync();
    // Syncing at once means a failed write throws from the call that caused it, not later.
    if (store.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("The preferences could not be written"));
}

} // namespace

std::optional<QString> SettingsPreferences::text(const QString& key) const
{
    const QVariant value = settings().value(key);
    // An absent key gives an invalid QVariant, so it is told apart from a stored empty text or
    // false.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> SettingsPreferences::flag(const QString& key) const
{
    const QVariant value = settings().value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toBool();
}

void SettingsPreferences::setText(const QString& key, const QString& value)
{
    QSettings store = settings();
    store.setValue(key, value);
    sync(store);
}

void SettingsPreferences::setFlag(const QString& key, bool value)
{
    QSettings store = settings();
    store.setValue(key, value);
    sync(store);
}

void SettingsPreferences::remove(const QString& key)
{
    QSettings store = settings();
    store.remove(key);
    sync(store);
}

std::optional<QString> MemoryPreferences::text(const QString& key) const
{
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return std::nullopt;
    // A value stored by setFlag reads back through toString, so true gives "true".
    return found->toString();
}

std::optional<bool> MemoryPreferences::flag(const QString& key) const
{
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return std::nullopt;
    return found->toBool();
}

void MemoryPreferences::setText(const QString& key, const QString& value)
{
    // The check comes before the insert, so a failing write leaves values unchanged.
    if (failWrites)
        throw StoreError(QStringLiteral("The preferences could not be written"));
    values.insert(key, value);
}

void MemoryPreferences::setFlag(const QString& key, bool value)
{
    if (failWrites)
        throw StoreError(QStringLiteral("The preferences could not be written"));
    values.insert(key, value);
}

void MemoryPreferences::remove(const QString& key)
{
    if (failWrites)
        throw StoreError(QStringLiteral("The preferences could not be written"));
    values.remove(key);
}

} // namespace kestrolan
