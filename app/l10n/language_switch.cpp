#include "l10n/language_switch.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QEvent>

namespace kestrolan {

LanguageSwitch::LanguageSwitch(
    const AppLocale& choice, QStringList systemLanguages, QObject* parent)
    : QObject(parent)
    , m_choice(choice)
    , m_systemLanguages(std::move(systemLanguages))
{
    apply(resolveLanguage(m_choice.current(), m_systemLanguages));
    connect(&m_choice, &AppLocale::changed, this,
        [this] { apply(resolveLanguage(m_choice.current(), m_systemLanguages)); });
}

void LanguageSwitch::apply(const QString& language)
{
    // Going back to the system language may land on the language already in effect; nothing
    // needs to change then.
    if (language == m_language)
        return;
    m_language = language;
    QLocale::setDefault(QLocale(language));

    // Qt's English is its source text, so the English file is empty and not worth installing.
    auto translator = std::make_unique<QTranslator>();
    const bool translated
        = translator->load(QStringLiteral(":/assets/translations/qtbase_") + language)
        && !translator->isEmpty();

    // A translator leaves the application when it is destroyed; leaving and joining each announce
    // a LanguageChange. Only with none before and none now (English, which is Qt's source
    // language) must the change be announced here, for the catalogue's sake.
    const bool hadTranslator = m_translator != nullptr;
    m_translator.reset();
    if (translated) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
    } else if (!hadTranslator) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
}

} // namespace kestrolan
