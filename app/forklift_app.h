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
class Theme;

// The application shell: the one window, its page stack with the root navigator at the bottom,
// the look (colour scheme from the operating system's light or dark setting, Roboto, Material
// style, the device's text size) and the language in effect. A language change retranslates every
// page in place, so the root and its session carry on untouched.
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
    // Before the root, so that its first screen is drawn in the device's look.
    Theme* m_theme;
    LanguageSwitch* m_language;
    QStackedWidget* m_pages;
    Root* m_root;
};

} // namespace kestrolan
