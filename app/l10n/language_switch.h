#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace kestrolan {

class AppLocale;

// Keeps the interface in the language that the user's choice resolves to: sets the default
// QLocale, which `texts()` follows, and installs the toolkit's own translations for its standard
// controls. Every widget then receives QEvent::LanguageChange and retranslates itself in
// changeEvent(), keeping its state. Needs a QCoreApplication.
class LanguageSwitch : public QObject {
    Q_OBJECT
public:
    // Applies the language at once and again after every change of `choice`, which must outlive
    // this object. `systemLanguages` are the system's preferred interface languages, most
    // preferred first.
    explicit LanguageSwitch(const AppLocale& choice,
        QStringList systemLanguages = QLocale::system().uiLanguages(), QObject* parent = nullptr);

    // The code of the language in effect.
    QString language() const { return m_language; }

private:
    void apply(const QString& language);

    const AppLocale& m_choice;
    const QStringList m_systemLanguages;
    QString m_language;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace kestrolan
