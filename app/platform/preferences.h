#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrolan {

// The key-value preferences store. Keys are the stored names exactly (`server_url`,
// `locale`, ...) at the top level. Failures of the store throw `StoreError`.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual std::optional<bool> flag(const QString& key) const = 0;
    virtual void setText(const QString& key, const QString& value) = 0;
    virtual void setFlag(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;
};

// QSettings with organisation and application "Kestrolan": the registry on Windows,
// an ini file under the user's configuration folder elsewhere.
class SettingsPreferences final : public Preferences {
public:
    std::optional<QString> text(const QString& key) const override;
    std::optional<bool> flag(const QString& key) const override;
    void setText(const QString& key, const QString& value) override;
    void setFlag(const QString& key, bool value) override;
    void remove(const QString& key) override;
};

// For tests and for runs that must not touch the user's settings.
class MemoryPreferences final : public Preferences {
public:
    std::optional<QString> text(const QString& key) const override;
    std::optional<bool> flag(const QString& key) const override;
    void setText(const QString& key, const QString& value) override;
    void setFlag(const QString& key, bool value) override;
    void remove(const QString& key) override;

    QHash<QString, QVariant> values;
    // Every write fails with `StoreError`, as a preferences file on a read-only disk does.
    bool failWrites = false;
};

} // namespace kestrolan
