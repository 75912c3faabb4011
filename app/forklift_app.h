#pragma once

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace kestrolan {

class AppLocale;
class LanguageSwitch;
class Root;
struct RootServices;
class SystemAppearance;

// The application shell: the one window, its page stack with the root navigator at the bottom,
// the look (colour scheme from the operating system's light or dark setting, Roboto, Material
// style) and the language in effect. A language change retranslates every page in place, so the
// root and its session carry on untouched.
class ForkliftApp : public QWidget {
    Q_OBJECT
public:
    ForkliftApp(AppLocale& locale, RootServices services, QWidget* parent = nullptr);
    ~ForkliftApp() override;

    Root& root() const { return *m_root; }
    QStackedWidget& pages() const { return *m_pages; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Puts the diagnostics page of the root's session above `from`.
    void openDiagnostics(QWidget* from);

    std::unique_ptr<SystemAppearance> m_appearance;
    LanguageSwitch* m_language;
    QStackedWidget* m_pages;
    Root* m_root;
};

} // namespace kestrolan
