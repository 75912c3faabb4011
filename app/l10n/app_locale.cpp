/*
 * Keeps the chosen interface language in memory and in the preferences, accepting only catalogue
 * codes, and lists those languages in menu order. load reads the stored choice once at start; set
 * checks the code, switches, then stores. Both go through change, which emits changed only when
 * the value really differs.
 */
#include "l10n/app_locale.h"

#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/log.h"

#include <algorithm>

namespace kestrolan {

namespace {

const QString localeKey = QStringLiteral("locale");

bool isOffered(const QString& code)
{
    const auto& languages = AppLocale::offered();
    return std::any_of(languages.begin(), languages.end(),
        [&](const AppLocale::Language& language) { return language.code == code; });
}

} // namespace

const std::vector<AppLocale::Language>& AppLocale::offered()
{
    // Built once on first call: the catalogue rows sorted by menuPlace, so with places tr 0, en 1,
    // de 2, fr 3, es 4 the menu reads Türkçe, English, Deutsch, Français, Español.
    static const std::vector<Language> languages = [] {
        std::vector<const CatalogueLanguage*> byPlace;
        for (const CatalogueLanguage& language : catalogueLanguages())
            byPlace.push_back(&language);
        std::sort(byPlace.begin(), byPlace.end(),
            [](const auto* a, const auto* b) { return a->menuPlace < b->menuPlace; });
        std::vector<Language> menu;
        for (const CatalogueLanguage* language : byPlace)
            menu.push_back({ language->code, language->name });
        return menu;
    }();
    return languages;
}

AppLocale::AppLocale(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
}

void AppLocale::load()
{
    std::optional<QString> stored;
    try {
        stored = m_preferences.text(localeKey);
    } catch (const StoreError& failure) {
        // The language is a convenience: an unreadable store must not keep the device from
        // starting, and the system languages are a sound default.
        qCWarning(lcUi) << "The language choice could not be read:" << failure.text();
        return;
    }
    // A stored code that is not offered is ignored but not removed, so current stays empty and the
    // system languages decide.
    if (stored && isOffered(*stored))
        change(stored);
}

void AppLocale::set(std::optional<QString> language)
{
    if (language && !isOffered(*language))
        throw UnsupportedLanguageError(QStringLiteral("No interface language ") + *language);
    change(language);
    if (language)
        m_preferences.setText(localeKey, *language);
    else
        m_preferences.remove(localeKey);
}

void AppLocale::change(std::optional<QString> language)
{
    // Setting the same value again, nothing included, emits no signal.
    if (language == m_current)
        return;
    m_current = std::move(language);
    Q_EMIT changed();
}

} // namespace kestrolan
