/*
 * Holds the fixed table of message catalogues and picks one for a locale or a language choice. A
 * user's choice wins when it is a catalogue code; otherwise the first system tag whose language
 * subtag has a catalogue; otherwise the table's first row.
 */
#include "l10n/app_localizations.h"

#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_tr.h"

namespace kestrolan {

namespace {

const AppLocalizations* catalogueOf(const QString& language)
{
    for (const CatalogueLanguage& row : catalogueLanguages())
        if (row.code == language)
            return row.catalogue;
    return nullptr;
}

// The language subtag of a BCP 47 tag ("de-CH") or of a POSIX locale name ("de_CH").
QString languageOfTag(const QString& tag)
{
    qsizetype end = 0;
    // Scans up to the first hyphen or underscore: "de_CH" gives "de", "EN" gives "en", and a tag
    // without a separator is taken whole.
    while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_')
        ++end;
    return tag.left(end).toLower();
}

} // namespace

const std::vector<CatalogueLanguage>& catalogueLanguages()
{
    // The catalogues hold no state, so one shared instance per language serves every caller.
    static const AppLocalizationsDe de;
    static const AppLocalizationsEn en;
    static const AppLocalizationsEs es;
    static const AppLocalizationsFr fr;
    static const AppLocalizationsTr tr;
    static const std::vector<CatalogueLanguage> languages {
        { QStringLiteral("de"), QStringLiteral("Deutsch"), &de, 2 },
        { QStringLiteral("en"), QStringLiteral("English"), &en, 1 },
        { QStringLiteral("es"), QStringLiteral("Español"), &es, 4 },
        { QStringLiteral("fr"), QStringLiteral("Français"), &fr, 3 },
        { QStringLiteral("tr"), QStringLiteral("Türkçe"), &tr, 0 },
    };
    return languages;
}

const QStringList& supportedLanguages()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const CatalogueLanguage& language : catalogueLanguages())
            list << language.code;
        return list;
    }();
    return codes;
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
    // Matches only the locale's language, so de-CH and de-AT share the German catalogue; a
    // language with no catalogue throws.
    const AppLocalizations* catalogue = catalogueOf(QLocale::languageToCode(locale.language()));
    if (!catalogue)
        throw UnsupportedLanguageError(
            QStringLiteral("No message catalogue for the locale ") + locale.name());
    return *catalogue;
}

QString resolveLanguage(const std::optional<QString>& choice, const QStringList& systemLanguages)
{
    if (choice && supportedLanguages().contains(*choice))
        return *choice;
    for (const QString& tag : systemLanguages) {
        const QString language = languageOfTag(tag);
        if (supportedLanguages().contains(language))
            return language;
    }
    // The fallback is the table's first row, "de", not the first language in menu order.
    return supportedLanguages().constFirst();
}

const AppLocalizations& texts()
{
    // Resolves from the default QLocale's tag alone, never from a stored choice; resolveLanguage
    // always returns a code that has a catalogue, so this lookup is never null.
    return *catalogueOf(resolveLanguage(std::nullopt, { QLocale().bcp47Name() }));
}

} // namespace kestrolan
