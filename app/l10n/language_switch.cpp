#include "l10n/language_switch.h"

#include "app_locale.h"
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

LanguageSwitch::~LanguageSwitch()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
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

    // Installing and removing a translator each announce a LanguageChange; when neither
    // happens (no translator before, none now), the catalogue still changed with the locale.
    bool announced = false;
    if (m_translator)
        announced = QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    if (translated) {
        announced = QCoreApplication::installTranslator(translator.get()) || announced;
        m_translator = std::move(translator);
    }
    if (!announced) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
}

} // namespace kestrolan
