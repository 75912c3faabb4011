#pragma once

#include <QToolButton>

#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace kestrolan {

class AppLocale;

// The globe button of the top bars that pins the interface to one language or lets it follow
// the system. Its check marks show the choice, not the language in effect.
class LanguageButton : public QToolButton {
    Q_OBJECT
public:
    explicit LanguageButton(AppLocale& locale, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QAction* addChoice(const QString& text, const QString& objectName, std::optional<QString> code);
    void retranslate();
    void showChoice();

    AppLocale& m_locale;
    QMenu* m_menu;
    QActionGroup* m_choices;
    QAction* m_system;
};

} // namespace kestrolan
