#include "l10n/app_localizations.h"

#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_tr.h"

namespace kestrolan {

namespace {

// The catalogues hold no state, so one shared instance per language serves every caller.
const AppLocalizations* catalogueOf(const QString& language)
{
    static const AppLocalizationsDe de;
    static const AppLocalizationsEn en;
    static const AppLocalizationsEs es;
    static const AppLocalizationsFr fr;
    static const AppLocalizationsTr tr;
    if (language == u"de")
        return &de;
    if (language == u"en")
        return &en;
    if (language == u"es")
        return &es;
    if (language == u"fr")
        return &fr;
    if (language == u"tr")
        return &tr;
    return nullptr;
}

// The language subtag of a BCP 47 tag ("de-CH") or of a POSIX locale name ("de_CH").
QString languageOfTag(const QString& tag)
{
    qsizetype end = 0;
    while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_')
        ++end;
    return tag.left(end).toLower();
}

} // namespace

const QStringList& supportedLanguages()
{
    static const QStringList languages { QStringLiteral("de"), QStringLiteral("en"),
        QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("tr") };
    return languages;
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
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
    return supportedLanguages().constFirst();
}

const AppLocalizations& texts()
{
    return *catalogueOf(resolveLanguage(std::nullopt, { QLocale().bcp47Name() }));
}

} // namespace kestrolan
