#pragma once

#include "platform/preferences.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace kestrolan {

// The user's choice of interface language: a catalogue language code, or nothing to follow the
// system's languages. Kept in the preference `locale` across restarts.
class AppLocale : public QObject {
    Q_OBJECT
public:
    struct Language {
        QString code;
        QString name; // the language's own name for itself
    };

    // The languages offered, in the order of the language menu. Their codes are the only
    // stored values that count.
    static const std::vector<Language>& offered();

    explicit AppLocale(Preferences& preferences, QObject* parent = nullptr);

    // Reads the stored choice once at start. A stored value that is not exactly one of the
    // offered codes, or a store that cannot be read, leaves the system languages in charge and
    // the stored value untouched.
    void load();

    // Switches at once, then stores the choice (removes it for nothing). Throws
    // UnsupportedLanguageError for a code that is not offered, and StoreError when the store
    // fails; the switch has happened by then.
    void set(std::optional<QString> language);

    std::optional<QString> current() const { return m_current; }

Q_SIGNALS:
    void changed();

private:
    void change(std::optional<QString> language);

    Preferences& m_preferences;
    std::optional<QString> m_current;
};

} // namespace kestrolan
